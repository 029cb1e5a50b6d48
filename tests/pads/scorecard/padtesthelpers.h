#pragma once

#include "forms/recordselect.h"
#include "pads/padshared.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

namespace zerv::test {

// What the pads' tests share.

inline DiagramSymbol *symbolById(const DiagramControl *drawing, qint32 id)
{
    for (DiagramSymbol *s : drawing->symbols()) {
        if (s->userId() == id)
            return s;
    }
    return nullptr;
}

// The drawing's symbol showing that text, other than its title and key.
inline DiagramSymbol *symbolOf(const DiagramControl *drawing, const QString &text)
{
    for (DiagramSymbol *s : drawing->symbols()) {
        if (s->text() == text && s->userId() < DiagramTitleKeyUserId)
            return s;
    }
    return nullptr;
}

// "id|class|text|top,left|widthxheight|user string"
inline QString describeSymbol(const DiagramSymbol *s)
{
    return QString("%1|%2|%3|%4,%5|%6x%7|%8")
        .arg(s->userId())
        .arg(s->className(), s->text())
        .arg(s->top())
        .arg(s->left())
        .arg(s->width())
        .arg(s->height())
        .arg(s->userName());
}

// Print writes the pad to the PDF file; Scr Shot leaves a picture of it on the clipboard.
inline void expectPrintsAndCopies(QAbstractButton *print, QAbstractButton *clip, const QString &pdf)
{
    setPadPrinterChooser(pdfPrinterTo(pdf));
    QTest::mouseClick(print, Qt::LeftButton);
    setPadPrinterChooser({});
    EXPECT_TRUE(QFile::exists(pdf));
    QApplication::clipboard()->clear();
    QTest::mouseClick(clip, Qt::LeftButton);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

// A print to a PDF file whose folder went after it was chosen says why nothing was printed.
inline void expectAPrintIntoAGoneFolderSaysWhy(QAbstractButton *print, const ScriptedMessages &msgs,
                                               const QString &folder)
{
    const QString gone = QDir(folder).filePath("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    const QString pdf = QDir(gone).filePath("card.pdf");
    setPadPrinterChooser([&](QPrinter &printer, QWidget *parent) {
        QDir(gone).removeRecursively();
        return pdfPrinterTo(pdf)(printer, parent);
    });
    QTest::mouseClick(print, Qt::LeftButton);
    setPadPrinterChooser({});
    EXPECT_EQ(msgs.lastText(),
              "The drawing was not printed: the file \"" + pdf + "\" could not be written: No such file or directory.");
}

inline void selectOnly(DiagramControl *drawing, DiagramSymbol *s)
{
    drawing->deselectAll();
    if (s)
        s->setSelected(true);
}

// Drags the symbol by the mouse, in steps, by the distance given.
inline void dragSymbol(DiagramControl *drawing, DiagramSymbol *s, QPoint by, int steps = 3)
{
    drawing->bringIntoView(s);
    QCoreApplication::processEvents();
    QWidget *viewport = drawing->view()->viewport();
    const QPoint from = drawing->view()->mapFromScene(QRectF(s->bounds()).center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(viewport, from + by * i / steps);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + by);
}

// Answers the next record picker: the entry of that text, or closes it unchosen (empty text);
// the entries it listed land in *listed.
inline void answerPicker(const QString &choice, QStringList *listed = nullptr)
{
    QTimer::singleShot(0, [choice, listed] {
        auto *picker = qobject_cast<frmRecordSelect *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        QListWidget *list = picker->listfrmRecordSelect;
        for (int i = 0; listed && i < list->count(); ++i)
            listed->append(list->item(i)->text());
        const QList<QListWidgetItem *> found = list->findItems(choice, Qt::MatchExactly);
        if (choice.isEmpty() || found.isEmpty()) {
            picker->reject();
            return;
        }
        list->setCurrentItem(found.first());
        QTest::keyClick(list, Qt::Key_Return);
    });
}

} // namespace zerv::test
