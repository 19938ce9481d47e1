/*
 * Looks up texts by key in a Qt translator that is reloaded when the preferred language changes.
 * Each call of text() works out the current language code, compares it with the loaded one under
 * the mutex and, if they differ, calls loadLanguage() before it translates.
 */
#include "widgets/Localiser.h"

#include <QFile>
#include <QTranslator>

#include "platform/Logger.h"
#include "widgets/PreferredLanguage.h"

namespace app::widgets {
namespace {

constexpr char kTranslationContext[] = "Lumivane";

QString translationFileForSuffix(std::string_view suffix) {
    return QStringLiteral(":/translations/lumivane_%1.qm")
        .arg(QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size())));
}

}  // namespace

Localiser& Localiser::shared() {
    static Localiser instance;
    return instance;
}

Localiser::Localiser() : m_translator(std::make_unique<QTranslator>()) {}

Localiser::~Localiser() = default;

QString Localiser::translationFileFor(LanguageCode code) {
    return translationFileForSuffix(translationSuffixFor(code));
}

QString Localiser::text(const QString& key) {
    const LanguageCode language = languageCodeFor(firstPreferredLanguage().toStdString());
    std::lock_guard lock(m_mutex);
    // m_loadedLanguage starts at -1, which languageCodeFor() never returns, so the first call
    // loads a file.
    if (language != m_loadedLanguage) loadLanguage(language);
    const QString translated = m_translator->translate(kTranslationContext, key.toUtf8().constData());
    return translated.isEmpty() ? key : translated;
}

// Runs with m_mutex held by text(), since it changes the translator. The code is recorded before
// the load, so a failed load is logged once and not tried again for every text, only after the
// language has changed.
void Localiser::loadLanguage(LanguageCode code) {
    m_loadedLanguage = code;
    QString file = translationFileFor(code);
    if (!QFile::exists(file)) file = translationFileForSuffix("en");
    if (!m_translator->load(file)) {
        platform::log::write(platform::log::Level::Error,
                             "Cannot load the translation file " + file.toStdString() + "; texts show their keys");
    }
}

QString localizedString(const QString& key) {
    return Localiser::shared().text(key);
}

}  // namespace app::widgets
