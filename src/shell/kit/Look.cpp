/*
 * Builds a label that starts out with the English text, then adds a StringMultiLang holding the
 * key to the label's own node, which ties it to the language.
 */
#include "shell/kit/Look.h"

#include "localisation/StringMultiLang.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"

namespace Look {

eng::Label* Localised(eng::Node& parent, std::string name, const eng::Layout& layout, std::string key,
                      std::string english, float size, eng::Color color, bool bold) {
    eng::Label* l = eng::ui::label(parent, std::move(name), layout, std::move(english), size, color);
    l->bold = bold;
    l->node()->add<StringMultiLang>(std::move(key));
    return l;
}

}  // namespace Look
