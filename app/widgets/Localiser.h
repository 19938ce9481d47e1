#pragma once

#include <memory>
#include <mutex>

#include <QString>

#include "widgets/LanguageCode.h"

class QTranslator;

namespace app::widgets {

// The program's texts by localisation key, from the compiled translation
// files in the library's resources. The language follows the user's first
// preferred language; a language without its own file uses the English one,
// and a key without a text there is shown as the key itself.
class Localiser {
public:
    static Localiser& shared();

    Localiser();
    ~Localiser();
    Localiser(const Localiser&) = delete;
    Localiser& operator=(const Localiser&) = delete;

    // The text of `key` in the current language. May be called from any thread.
    QString text(const QString& key);

    // The resource path of a language's translation file.
    static QString translationFileFor(LanguageCode code);

private:
    void loadLanguage(LanguageCode code);

    std::mutex m_mutex;
    std::unique_ptr<QTranslator> m_translator;
    LanguageCode m_loadedLanguage = -1;
};

// Shorthand for Localiser::shared().text(key).
QString localizedString(const QString& key);

}  // namespace app::widgets
