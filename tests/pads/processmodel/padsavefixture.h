/*
 * Gives save tests a pad filled by hand, runs the store's three save steps in one transaction and
 * reads the tables back as text. Symbols have to be put before the links that join them, and both
 * before save(), which hands the store the control as it stands then.
 */
#pragma once

#include "pads/processmodel/processpadsavestore.h"
#include "processpadfixture.h"
#include "support/testsupport.h"

#include "forms/messageseam.h"
#include "platform/prompt.h"

namespace zerv::test {

// The pad's save walks on a department's model of "Build" with symbols put on the pad by hand.
struct PadSave : ProcessPadFixture
{
    void SetUp() override
    {
        ProcessPadFixture::SetUp();
        process("Build", ".", "Works", ".", 0);
        startSymbols();
    }
    // Ids count up from nextId, so the first symbol gets 101 and no two symbols put here share
    // one.
    DiagramSymbol *put(const QString &cls, const QString &text, int left = 100, int top = 100,
                       const QString &userName = QString())
    {
        return control.addSymbol({cls, text, userName, ++nextId, left, top, 40, 40});
    }
    void link(DiagramSymbol *from, DiagramSymbol *to)
    {
        DiagramLinkDef def;
        def.className = "Generic Relation";
        def.source.symbol = from;
        def.destination.symbol = to;
        ASSERT_NE(control.addLink(def), nullptr);
    }
    // As the pad saves: its questions asked before its transaction.
    bool save()
    {
        // Lives outside the lambda so that the answer of SaveModelSymbols() survives it.
        bool renamed = false;
        writeAskingFirst([&] {
            Database::Transaction t(session().writableDatabase());
            renamed = store.SaveModelSymbols(control, level);
            store.SaveModelRelations(control);
            store.OfferProcessOwnership();
            t.commit();
        });
        return renamed;
    }
    // One string per row with the cells joined by '|'; a null cell reads as empty text.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql)) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
    // Ordered by _rowid_, so that a list comparison does not depend on the order the database
    // happens to return.
    QStringList relations()
    {
        return rows("SELECT source_entity, dest_entity, recstate FROM process_relations "
                    "WHERE parent_process = 'Build' ORDER BY _rowid_");
    }

    QString level = "Select";
    ScriptedMessages messages;
    ProcessPadSaveStore store;
    qint32 nextId = 100;
};

} // namespace zerv::test
