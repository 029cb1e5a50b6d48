/*
 * Splits a text into words, asks Hunspell about them, and walks a correction pass over the ones it
 * does not know. words() finds the tokens, nextMisspelt() filters them by position, ignored words
 * and dictionary, and the session keeps its own copy of the text with a position that next() moves
 * on. A caller runs next() first, then gives one answer; an answer sets the current length to 0,
 * so the session stands at no word until next() runs again.
 */
#include "platform/spelling.h"

#include "platform/systeminfo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <hunspell/hunspell.hxx>

namespace zerv {

namespace {

QString findDictionaryBase()
{
    const QStringList folders = {
        QDir(programFolder()).filePath("dictionaries"),
        QStringLiteral("/usr/share/hunspell"),
        QStringLiteral("/usr/share/myspell/dicts"),
        QStringLiteral("/usr/share/myspell"),
    };
    // A folder counts only when it holds both files, so a lone .aff does not hide a complete pair
    // in a later folder.
    for (const QString &folder : folders) {
        const QString base = QDir(folder).filePath("en_GB");
        if (QFileInfo::exists(base + ".aff") && QFileInfo::exists(base + ".dic"))
            return base;
    }
    return {};
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

SpellChecker &SpellChecker::instance()
{
    // The search runs once per process, so a dictionary installed later is not noticed until the
    // program restarts.
    static const QString base = findDictionaryBase();
    static SpellChecker checker(base.isEmpty() ? QString() : base + ".aff", base.isEmpty() ? QString() : base + ".dic");
    return checker;
}

SpellChecker::SpellChecker(const QString &affixPath, const QString &dictionaryPath)
{
    // Leaving m_hunspell null is how a failed load shows: isCorrect() then passes every word and
    // suggestions() stays empty.
    if (affixPath.isEmpty() || !QFileInfo::exists(affixPath) || !QFileInfo::exists(dictionaryPath))
        return;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                            QFile::encodeName(dictionaryPath).constData());
    m_dictionaryPath = dictionaryPath;
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the full type to
// delete it.
SpellChecker::~SpellChecker() = default;

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_hunspell || word.isEmpty())
        return true;
    // The en_GB files are UTF-8; curly apostrophes are folded by the affix file itself.
    return m_hunspell->spell(word.toStdString());
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList result;
    if (!m_hunspell || word.isEmpty())
        return result;
    for (const std::string &s : m_hunspell->suggest(word.toStdString()))
        result.append(QString::fromStdString(s));
    return result;
}

QList<SpellChecker::Word> SpellChecker::words(const QString &text)
{
    // Letters, digits and apostrophes make a token; hyphens and everything else divide tokens.
    static const QRegularExpression token(QStringLiteral("[\\p{L}\\p{M}\\p{N}'\\x{2019}]+"));
    QList<Word> result;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int start = int(m.capturedStart());
        int end = int(m.capturedEnd());
        // Quote marks around a word are cut while inner apostrophes stay: 'don't' in single
        // quotes, from position 0, gives start 1, length 5. A token of apostrophes alone shrinks
        // to nothing and is dropped.
        while (start < end && isApostrophe(text.at(start)))
            ++start;
        while (end > start && isApostrophe(text.at(end - 1)))
            --end;
        if (start == end)
            continue;
        const QString word = text.mid(start, end - start);
        bool hasDigit = false;
        for (QChar c : word)
            hasDigit = hasDigit || c.isDigit();
        if (hasDigit)
            continue;
        result.append({start, end - start, word});
    }
    return result;
}

SpellChecker::Word SpellChecker::nextMisspelt(const QString &text, int from, const QSet<QString> &ignored) const
{
    for (const Word &w : words(text)) {
        // A word that begins before from is passed over even if it reaches beyond it. The ignored
        // set matches in exact letter case.
        if (w.start < from || ignored.contains(w.text))
            continue;
        if (!isCorrect(w.text))
            return w;
    }
    return {from, 0, {}};
}

// The checker is held by reference and must outlive the session.
SpellingSession::SpellingSession(const SpellChecker &checker, const QString &text)
    : m_checker(checker)
    , m_text(text)
{
}

bool SpellingSession::next()
{
    m_current = m_checker.nextMisspelt(m_text, m_position, m_ignored);
    // When nothing is left the result is {from, 0}, so the position stays put and a further next()
    // is harmless.
    m_position = m_current.start + m_current.length;
    return atWord();
}

QStringList SpellingSession::suggestions() const
{
    return atWord() ? m_checker.suggestions(m_current.text) : QStringList();
}

void SpellingSession::replace(const QString &with)
{
    if (!atWord())
        return;
    if (with == m_current.text) {
        ignore();
        return;
    }
    m_text.replace(m_current.start, m_current.length, with);
    // The search resumes after the new text, so the replacement itself is not checked. Putting
    // "the" for "teh" at 4 gives position 7, and a longer or shorter word shifts it to match.
    m_position = m_current.start + int(with.size());
    m_current.length = 0;
    ++m_corrections;
}

void SpellingSession::ignore()
{
    // next() has already moved m_position past this word, so clearing the length is enough.
    m_current.length = 0;
}

void SpellingSession::ignoreAll()
{
    if (atWord())
        m_ignored.insert(m_current.text);
    m_current.length = 0;
}

} // namespace zerv
