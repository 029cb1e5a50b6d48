#pragma once

#include "forms/recordselect.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

namespace zerv::test {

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
