#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace zerv {

// The program's one spell checker: Hunspell with the British English dictionary.
class SpellChecker
{
public:
    // The shared checker, loaded on first use from the first folder that holds "en_GB.aff" and
    // "en_GB.dic": the program folder's "dictionaries", then the system's dictionary folders.
    static SpellChecker &instance();

    // A checker on one dictionary (affix file and word list); isAvailable() tells whether it loaded.
    SpellChecker(const QString &affixPath, const QString &dictionaryPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    bool isAvailable() const { return m_hunspell != nullptr; }
    QString dictionaryPath() const { return m_dictionaryPath; }

    // True for a word the dictionary knows (and for anything that is not a word to check).
    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;

    struct Word
    {
        int start = 0;
        int length = 0;
        QString text;
    };
    // The words of a text that are worth checking, in order: runs of letters with inner
    // apostrophes; words holding digits, and hyphenated parts, are split or skipped.
    static QList<Word> words(const QString &text);
    // The first misspelt word at or after position from, or a word with length 0 when none.
    Word nextMisspelt(const QString &text, int from, const QSet<QString> &ignored = {}) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_dictionaryPath;
};

// One pass of the correction dialog over a text: finds each misspelt word in turn and applies
// the user's answer (replace, ignore, ignore all). The dialog mirrors each replacement into the box.
class SpellingSession
{
public:
    SpellingSession(const SpellChecker &checker, const QString &text);

    // Moves to the next misspelt word after the current one; false when there is none left.
    bool next();
    bool atWord() const { return m_current.length > 0; }
    QString word() const { return m_current.text; }
    int start() const { return m_current.start; }
    int length() const { return m_current.length; }
    QStringList suggestions() const;

    // Replaces the current word and counts a correction (a replacement by the same text is an ignore).
    void replace(const QString &with);
    void ignore();
    void ignoreAll();

    QString text() const { return m_text; }
    int corrections() const { return m_corrections; }

private:
    const SpellChecker &m_checker;
    QString m_text;
    SpellChecker::Word m_current;
    int m_position = 0;
    int m_corrections = 0;
    QSet<QString> m_ignored;
};

} // namespace zerv
