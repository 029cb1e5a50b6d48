/*
 * Steps that chart windows share: setting up a drawing, printing it, noticing edits, asking about
 * unsaved ones and wording what a save left out. The functions keep no state between calls. The
 * window owns the changed flag, which settlePadChanges reads and may clear, and supplies the
 * callback that watchPadChanges runs on each edit.
 */
#include "forms/chartsetup.h"

#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/systeminfo.h"

#include <QDir>
#include <QStringList>

namespace zerv {

void setChartDisplayOptions(DiagramControl *drawing, int secondOption)
{
    drawing->setDisplayOption(3, 0);
    drawing->setDisplayOption(7, 1);
    drawing->setDisplayOption(2, secondOption);
    drawing->setDisplayOption(10, 0);
}

void loadChartPalette(DiagramControl *drawing, const char *paletteFile)
{
    for (int i = 1; i <= 3; ++i)
        drawing->setIndexedDisplayOption(700, i, 0);
    drawing->loadPalette(QDir(programFolder()).filePath(QString::fromLatin1(paletteFile)));
    drawing->setGridLines(false);
}

bool printChartDrawing(DiagramControl *drawing, QPrinter &printer, const QString &faultText, QWidget *parent)
{
    QString why;
    const int result = drawing->print(printer, &why);
    // Restored before any message box opens, and on success and failure alike.
    setDefaultMousePointer();
    if (result == DiagramPrintOk)
        return true;
    if (!why.isEmpty())
        tellDrawingNotPrinted(why, parent);
    else
        messageBox(kAppTitle, faultText + QString::number(result) + QStringLiteral("!"), MessageButtons::Ok,
                   MessageIcon::Information, parent);
    return false;
}

void tellDrawingNotPrinted(const QString &why, QWidget *parent)
{
    messageBox(kAppTitle, QStringLiteral("The drawing was not printed: ") + why, MessageButtons::Ok,
               MessageIcon::Warning, parent);
}

void watchPadChanges(DiagramControl *drawing, QObject *pad, const std::function<void()> &changed)
{
    // With pad as context, each connection ends when either object is destroyed. The lambdas hold
    // copies of changed, so whatever it refers to must live as long as the connections.
    QObject::connect(drawing, &DiagramControl::symbolMoved, pad, [changed] { changed(); });
    QObject::connect(drawing, &DiagramControl::symbolTextEdited, pad, [changed](DiagramSymbol *symbol) {
        // Written back only when folding alters the text, and before changed() runs, so the
        // callback already finds the folded name.
        if (const QString folded = foldKeySpaces(symbol->text()); folded != symbol->text())
            symbol->setText(folded);
        changed();
    });
    QObject::connect(drawing, &DiagramControl::linkDrawn, pad, [changed] { changed(); });
    QObject::connect(drawing, &DiagramControl::symbolAdded, pad, [changed] { changed(); });
}

bool settlePadChanges(bool &changed, const QString &question, const std::function<bool()> &save, QWidget *parent)
{
    // A model that can't be written lets the window go on without a question, and the flag stays
    // set.
    if (!changed || !session().isWritable())
        return true;
    switch (messageBox(kAppTitle, question, MessageButtons::YesNoCancel, MessageIcon::Question, parent)) {
    case AnswerYes:
        // The flag isn't touched here: unless save clears it, the next call asks again. A save
        // that answers false keeps the window where it is.
        return save();
    case AnswerNo:
        changed = false;
        return true;
    // Cancel, or any answer other than Yes and No, keeps both the window and its changes.
    default:
        return false;
    }
}

QString listedTexts(const QSet<QString> &texts)
{
    QStringList sorted = texts.values();
    // A QSet has no fixed order, so sorting gives the same message for the same names.
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

QString goneSinceDrawnText(const QSet<QString> &names, const QString &drawing)
{
    // Both texts go into one arg call, so a name that itself contains "%2" is not taken for the
    // second place.
    return QStringLiteral("Another user has renamed or removed %1 since the %2 was drawn: not saved.")
        .arg(listedTexts(names), drawing);
}

QString movedSinceDrawnText(const QSet<QString> &names, const QString &drawing)
{
    return QStringLiteral("Another user has moved %1 since the %2 was drawn: the place they gave is kept.")
        .arg(listedTexts(names), drawing);
}

} // namespace zerv
