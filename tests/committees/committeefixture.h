#pragma once

#include "committees/committeestore.h"
#include "support/modelfixture.h"

namespace zerv::test {

// Three committees opened as the program's session:
//   Board (live) with members A1 Ann Smith (Chair), A2 Bob Jones (no appointment, no date) and
//   X9 (no such person), links to Works and Office (and Stores, marked "D");
//   Safety (live) with A1 as a member marked "D";
//   Old Board (marked "D") with one link and one member marked "D".
// Two people share the name Carol Wood (C1, C2); Dan Gone (D1) is marked deleted.
struct CommitteeFixture : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        board = add("committee", {{"committee_title", "Board"},
                                  {"committee_remit", "Runs it"},
                                  {"ismainboard", -1},
                                  {"forecolour", 128},
                                  {"recstate", "."}});
        safety = add("committee", {{"committee_title", "Safety"}, {"ismainboard", 0}, {"recstate", "."}});
        oldBoard = add("committee", {{"committee_title", "Old Board"}, {"recstate", "D"}});
        person("A1", "Mrs", "Ann", "Smith");
        person("A2", "Mr", "Bob", "Jones");
        person("C1", "Ms", "Carol", "Wood");
        person("C2", "Mrs", "Carol", "Wood");
        person("D1", "Mr", "Dan", "Gone", "D");
        add("committeemember", {{"committee_title", "Board"},
                                {"memberid", "A1"},
                                {"appointment", "Chair"},
                                {"appointmentdate", QDateTime(QDate(2024, 3, 1), QTime(9, 0))},
                                {"recstate", "."}});
        add("committeemember", {{"committee_title", "Board"}, {"memberid", "A2"}, {"recstate", "."}});
        add("committeemember", {{"committee_title", "Board"}, {"memberid", "X9"}, {"recstate", "."}});
        add("committeemember", {{"committee_title", "Safety"}, {"memberid", "A1"}, {"recstate", "D"}});
        add("committeemember", {{"committee_title", "Old Board"}, {"memberid", "A2"}, {"recstate", "D"}});
        for (const char *dept : {"Works", "Office"})
            add("deptcommittee", {{"committee_title", "Board"}, {"dept_title", dept}, {"recstate", "."}});
        add("deptcommittee", {{"committee_title", "Board"}, {"dept_title", "Stores"}, {"recstate", "D"}});
        add("deptcommittee", {{"committee_title", "Old Board"}, {"dept_title", "Works"}, {"recstate", "D"}});
        for (const char *role : {"Secretary", "Chair", ".", ""})
            add("committeerole", {{"Role", role}});
    }
    void person(const QString &id, const QString &title, const QString &forename, const QString &surname,
                const QString &state = ".")
    {
        add("member",
            {{"memberid", id}, {"Title", title}, {"forename", forename}, {"surname", surname}, {"recstate", state}});
    }
    // A field of the committee's membership of the person ("" when there is none).
    QVariant membership(const QString &title, const QString &id, const QString &field)
    {
        return db().scalar("SELECT \"" + field
                               + "\" FROM committeemember WHERE committee_title = ? AND memberid = ? "
                                 "ORDER BY _rowid_ DESC LIMIT 1",
                           {title, id});
    }
    QVariant committeeField(qint64 row, const QString &field)
    {
        return db().scalar("SELECT \"" + field + "\" FROM committee WHERE _rowid_ = ?", {row});
    }

    qint64 board = 0, safety = 0, oldBoard = 0;
};

} // namespace zerv::test
