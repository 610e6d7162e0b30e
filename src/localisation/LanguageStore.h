#pragma once
#include <string>

// Where the language the player chose is kept: the profile, whose owner fills the slot while it lives.
// Without it (a language store on its own) the language is the one a new profile starts with.
class LanguageStore {
public:
    static constexpr const char* kNewProfileLanguage = "English";
    inline static LanguageStore* current = nullptr;

    virtual std::string LanguageCode() const = 0;
    virtual void SetLanguageCode(const std::string& code) = 0;

protected:
    ~LanguageStore() = default;
};
