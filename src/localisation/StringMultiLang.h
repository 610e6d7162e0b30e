#pragma once
#include <string>
#include <vector>

#include "localisation/MultiLang.h"
#include "platform/scene/Behaviour.h"

namespace eng {
class Label;
}

enum class TypeValue { INT = 0, LONG = 1, STRING = 2 };

// A value for a placeholder of a label's text, written as text.
struct Paramater {
    TypeValue type = TypeValue::STRING;
    std::string value;
};

enum class TypeStringMulti { Normal = 0, Lowercase = 1, Upercase = 2 };

// A localised label: shows the text of its key in the current language and refills itself at every
// language change. It sits on a node that has its Label already; with an empty key the label is left alone.
class StringMultiLang : public eng::Behaviour, public ILanguage {
public:
    explicit StringMultiLang(std::string code = {}, std::vector<Paramater> paramss = {},
                             TypeStringMulti type = TypeStringMulti::Normal, std::string stringDefault = {});

    std::string Code;
    std::string Default;  // when empty at creation, the label's own text
    std::vector<Paramater> paramss;
    TypeStringMulti type = TypeStringMulti::Normal;
    eng::Label* text = nullptr;
    std::vector<MultiLang::Value> ob;

    void OnUpdatedLanguage() override;

protected:
    void awake() override;
    void onDestroy() override;
};
