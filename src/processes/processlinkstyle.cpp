/*
 * Writes a style word into the strandcolour of one row of the process relations recordset, picked
 * by parent process, destination and source. The link comes from the shared selection and the
 * parent from the session, so both must be set before the call. An existing row is edited, with a
 * live row preferred over one marked deleted; otherwise a row is added. An audit entry and a
 * message to the user follow the write.
 */
#include "processes/processlinkstyle.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

// Moves to a live row of the sought key when the first one found is marked deleted.
void preferLiveRow(RecordHandle &rs, const QVariantList &key)
{
    if (isLiveRow(rs))
        return;
    // Kept so that the cursor can return here when every row of the key turns out to be deleted.
    const qint64 first = rs.rowId();
    // Walks in index order, where rows of equal key stand together, so the first differing key
    // ends the search. The caller must have set the index and found a match first.
    for (rs.moveNext(); !rs.eof(); rs.moveNext()) {
        if (rs.value("parent_process").toString().compare(key.at(0).toString(), Qt::CaseInsensitive) != 0
            || rs.value("dest_entity").toString().compare(key.at(1).toString(), Qt::CaseInsensitive) != 0
            || rs.value("source_entity").toString().compare(key.at(2).toString(), Qt::CaseInsensitive) != 0)
            break;
        if (isLiveRow(rs))
            return;
    }
    rs.goToRow(first);
}

} // namespace

void SetProcessLinkStyle(const QString &styleWord)
{
    try {
        ModelSession &s = session();
        s.requireWritable();
        const Selection &sel = selection();
        const QString word = trimSpaces(styleWord);
        const QString source = trimSpaces(sel.strLinkSource);
        const QString dest = trimSpaces(sel.strLinkDest);
        RecordHandle &rs = s.rsProcessRelations;

        // An empty recordset skips the seek and also decides the audit wording below.
        const bool empty = rs.recordCount() == 0;
        bool found = false;
        if (!empty) {
            // The parts stand in the order of the index parent_dest_source: destination before
            // source.
            const QVariantList key{trimSpaces(s.strParentProcess), dest, source};
            rs.setIndex("parent_dest_source");
            rs.moveFirst();
            rs.seek("=", key);
            found = !rs.noMatch();
            if (found)
                preferLiveRow(rs, key);
        }
        // The audit key and operation tell the three cases apart, as earlier models hold them.
        QString auditKey = source + QLatin1Char(' ') + dest;
        QString operation;
        if (found) {
            rs.edit();
            rs.setValue("strandcolour", word);
            rs.setValue("recstate", "A");
            rs.update();
            operation = QStringLiteral("Change strand Blue");
        } else {
            // Stored as it is sought, so that the next choice finds the row instead of adding another.
            rs.addNew();
            rs.setValue("parent_process", trimSpaces(s.strParentProcess));
            rs.setValue("dept_title", s.strCurrentDept);
            rs.setValue("source_entity", source);
            rs.setValue("dest_entity", dest);
            rs.setValue("strandcolour", word);
            rs.setValue("recstate", "A");
            rs.update();
            if (empty) {
                operation = QStringLiteral("Change Strand Blue");
            } else {
                // For source "Cut" and destination "Weld" the key becomes "Weld Cut" here, and
                // stays "Cut Weld" in the other two cases.
                auditKey = dest + QLatin1Char(' ') + source;
                operation = QStringLiteral("change strand Blue");
            }
        }
        rs.idle();
        WriteAuditTrail("Change Process Link", "Process Relation", auditKey, operation);
        tellUser(kAppTitle, "Strand change will be displayed after you save the model!", MessageIcon::Information);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

} // namespace zerv
