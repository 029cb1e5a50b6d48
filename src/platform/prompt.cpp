#include "platform/prompt.h"

#include "platform/database.h"
#include "platform/dberror.h"

#include <QDebug>
#include <QHash>
#include <QList>
#include <QTimer>

namespace zerv {

namespace {

class QuietPrompt : public Prompt
{
public:
    Answer show(const QString &title, const QString &text, Buttons buttons, Icon, Text) override
    {
        qWarning().noquote() << title << ":" << text;
        return buttons == Buttons::Ok ? Answer::Ok : buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
};

Prompt *&installed()
{
    static Prompt *prompt = nullptr;
    return prompt;
}

void (*refusalHook)(const QString &text) = nullptr;

// A question a write's transaction met before the user had answered it: the run is given up.
struct AnswerNeeded
{};

// What one writeAskingFirst has heard and still has to show.
struct AnswerBook
{
    QHash<QString, int> answers;
    QHash<QString, int> shown; // messages shown outside the transactions, by how often
    QHash<QString, int> shownThisRun;
    QList<std::function<int()>> later; // this run's messages from inside its transactions
    std::function<int()> pending;      // the question that ended the run
    QString pendingKey;
};

AnswerBook *&currentBook()
{
    static AnswerBook *book = nullptr;
    return book;
}

// Messages told inside a write transaction outside writeAskingFirst, shown once it has ended.
QList<std::function<int()>> &heldMessages()
{
    static QList<std::function<int()>> held;
    return held;
}

[[noreturn]] void refuse(const QString &title, const QString &text)
{
    const QString fault = QStringLiteral("A question was to be asked while the model was locked for writing, which "
                                         "would keep every other user waiting: \"%1: %2\". Nothing has been changed.")
                              .arg(title, text);
    qCritical().noquote() << fault;
    if (refusalHook)
        refusalHook(fault);
    throw DbError(fault);
}

int showAnswer(Prompt::Buttons buttons, const QString &title, const QString &text, Prompt::Icon icon, Prompt::Text kind)
{
    const auto show = [=] { return int(Prompt::current().show(title, text, buttons, icon, kind)); };
    const bool question = buttons != Prompt::Buttons::Ok;
    if (const std::optional<int> settled = Prompt::whileWriting(title, text, int(buttons), question,
                                                                int(Prompt::Answer::Ok), show))
        return *settled;
    return show();
}

} // namespace

std::optional<int> Prompt::whileWriting(const QString &title, const QString &text, int kind, bool question,
                                        int plainAnswer, const std::function<int()> &show)
{
    AnswerBook *book = currentBook();
    const bool locked = Database::writeTransactionOpen();
    if (!book) {
        if (locked) {
            if (question)
                refuse(title, text);
            // Shown when the transaction ends: at its commit, before the next box, or once the
            // program is back in its event loop.
            if (heldMessages().isEmpty())
                QTimer::singleShot(0, [] { Prompt::showHeldMessages(); });
            heldMessages().append(show);
            return plainAnswer;
        }
        showHeldMessages();
        return std::nullopt;
    }
    const QString key = QString::number(kind) + QChar(0x1f) + title + QChar(0x1f) + text;
    if (question) {
        if (const auto it = book->answers.constFind(key); it != book->answers.constEnd())
            return *it;
        if (!locked) {
            const int answer = show();
            book->answers.insert(key, answer);
            return answer;
        }
        book->pending = show;
        book->pendingKey = key;
        throw AnswerNeeded{};
    }
    if (locked) {
        book->later.append(show);
        return plainAnswer;
    }
    // Shown once, however often the write runs.
    if (++book->shownThisRun[key] > book->shown.value(key)) {
        book->shown[key] = book->shownThisRun.value(key);
        show();
    }
    return plainAnswer;
}

void Prompt::showHeldMessages()
{
    while (!heldMessages().isEmpty() && !Database::writeTransactionOpen())
        heldMessages().takeFirst()();
}

void Prompt::setRefusalHook(void (*hook)(const QString &text))
{
    refusalHook = hook;
}

void Prompt::tell(const QString &title, const QString &text, Icon icon)
{
    showAnswer(Buttons::Ok, title, text, icon, Text::AsWritten);
}

bool Prompt::ask(const QString &title, const QString &text, Icon icon)
{
    return Answer(showAnswer(Buttons::YesNo, title, text, icon, Text::AsWritten)) == Answer::Yes;
}

Prompt::Answer Prompt::askYesNoCancel(const QString &title, const QString &text, Icon icon)
{
    return Answer(showAnswer(Buttons::YesNoCancel, title, text, icon, Text::AsWritten));
}

void Prompt::tellTranslated(const QString &title, const QString &text)
{
    showAnswer(Buttons::Ok, title, text, Icon::Information, Text::Translated);
}

bool Prompt::askTranslated(const QString &title, const QString &text)
{
    return Answer(showAnswer(Buttons::YesNo, title, text, Icon::Question, Text::Translated)) == Answer::Yes;
}

Prompt &Prompt::current()
{
    static QuietPrompt quiet;
    return installed() ? *installed() : quiet;
}

void Prompt::install(Prompt *prompt)
{
    installed() = prompt;
}

void writeAskingFirst(const std::function<void()> &write)
{
    if (currentBook() || Database::writeTransactionOpen()) {
        write();
        return;
    }
    AnswerBook book;
    currentBook() = &book;
    // What the last run told inside its transactions, once the write is over.
    const auto over = [&book] {
        currentBook() = nullptr;
        for (const auto &show : std::as_const(book.later))
            show();
    };
    for (int run = 1;; ++run) {
        book.later.clear();
        book.shownThisRun.clear();
        book.pending = {};
        try {
            write();
        } catch (const AnswerNeeded &) {
            // Every transaction of the run is rolled back by now; the question is asked unlocked.
            const std::function<int()> ask = book.pending;
            book.pending = {};
            if (Database::writeTransactionOpen() || run > 50) {
                over();
                throw DbError(QStringLiteral("The change could not be made: the model kept changing while you were "
                                             "asked about it. Nothing has been changed."));
            }
            try {
                book.answers.insert(book.pendingKey, ask());
            } catch (...) {
                over();
                throw;
            }
            continue;
        } catch (...) {
            over();
            throw;
        }
        if (book.pending) {
            // The write went on without the answer it needed: a fault of the program.
            const QString fault = QStringLiteral("A write went on without the answer to a question it met: \"%1\".")
                                      .arg(book.pendingKey.section(QChar(0x1f), 1));
            qCritical().noquote() << fault;
            if (refusalHook)
                refusalHook(fault);
        }
        over();
        return;
    }
}

} // namespace zerv
