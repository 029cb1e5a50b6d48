#pragma once

#include <QString>

namespace zerv {

// What deleting a link or a note on the organisation chart does to the model of session(): each
// call is one transaction, honours the read-only setting (DbError) and answers the rows it
// touched. Names are compared trimmed, letter case counting.
class OrgChartDelete
{
public:
    // The informal link from source to destination is marked "D" (the first such live row), with
    // the audit row (form, "InternalComms", "source destination", "FlagDel").
    static int markInformalLink(const QString &source, const QString &destination, const QString &form);
    // Every structure link from upper to lower is marked "D", each with its audit row
    // (form, "Org Structure", "upper lower", "FlagDel").
    static int markStructureLinks(const QString &upper, const QString &lower, const QString &form);
    // Every link of the committee to the department is marked "D".
    static int markCommitteeLinks(const QString &committee, const QString &department);
    // Removes the note of the organisation chart drawn with that text: the one at the place, or,
    // when none of that text is there (the note was moved), the only one of that text.
    static int deleteNote(const QString &drawnText, int left, int top);
};

} // namespace zerv
