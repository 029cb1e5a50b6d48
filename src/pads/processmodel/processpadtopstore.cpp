/*
 * Turns a typed name into a process row of the model with its audit entry and, on request, an
 * objective and its link to a department. The work runs in a lambda handed to writeAskingFirst,
 * which may run it more than once, so the outcome is reset in the run and handed back through a
 * captured variable. Within a run the name check comes first, then the questions, then the inserts
 * and one commit.
 */
#include "pads/processmodel/processpadtopstore.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

constexpr qsizetype kNameLength = 200;

} // namespace

NewTopProcess AddTopProcessToModel(const QString &text, const QString &dept, const QString &caption)
{
    // Trimming comes before the cut, so leading blanks use up none of the 200 characters.
    const QString name = cutTo(trimSpaces(text), kNameLength);
    if (name.isEmpty() || name == QLatin1String("?") || name == QLatin1String("."))
        return NewTopProcess::Nothing;
    Database &db = session().writableDatabase();
    NewTopProcess made = NewTopProcess::Added;
    // The questions are asked before the transaction; the add runs again with the answers, checking
    // the name afresh.
    writeAskingFirst([&] {
        Database::Transaction transaction(db);
        made = NewTopProcess::Added;
        // Read before the insert below, after which the table could no longer be empty. It chooses
        // the wording of the questions and the label of the last audit entry.
        const bool emptyModel = !db.scalar("SELECT 1 FROM process LIMIT 1").isValid();
        switch (CheckNewProcess(name)) {
        case ReAddResult::Free:
            break;
        case ReAddResult::InUse:
            made = NewTopProcess::Live;
            return;
        // This path leaves before the final commit, so it needs one of its own.
        case ReAddResult::Restored:
            made = NewTopProcess::Restored;
            transaction.commit();
            return;
        default:
            made = NewTopProcess::Nothing;
            return;
        }

        Prompt &prompt = Prompt::current();
        const QString title = QStringLiteral("The Travonel");
        const bool objective = prompt.askTranslated(title, emptyModel ? QStringLiteral(
                                                               "Do you want to make this process an objective?")
                                                                      : QStringLiteral(
                                                                          "Do you want to make your new process an "
                                                                          "objective?"));
        // The second question is put only after a yes to the first, so a department objective
        // implies an objective.
        const bool deptObjective = objective
                                   && prompt.askTranslated(title,
                                                           emptyModel
                                                               ? QStringLiteral("Do you want to make this process an "
                                                                                "Objective?")
                                                               : QStringLiteral("Do you want to make this process an "
                                                                                "objective?"));
        const QString owner = cutTo(trimSpaces(dept), kNameLength);
        db.exec("INSERT INTO process (process_name, dept_title, recstate) VALUES (?, ?, 'A')", {name, owner});
        WriteAuditTrail(caption, QStringLiteral("Process"), name, QStringLiteral("Add"));
        // The lookup does not test recstate, so a row in whatever state counts as present and
        // stops the insert.
        if (objective
            && !db.scalar("SELECT 1 FROM objectives WHERE trim(objective_name) = ? LIMIT 1", {name}).isValid()) {
            db.exec("INSERT INTO objectives (objective_name, recstate) VALUES (?, 'A')", {name});
            WriteAuditTrail(caption, QStringLiteral("Objective"), name, QStringLiteral("Add"));
        }
        // The pair is what must be missing: the same objective may already stand under another
        // department.
        if (deptObjective
            && !db.scalar(
                      "SELECT 1 FROM dept_objective WHERE trim(dept_title) = ? AND trim(objective_name) = ? LIMIT 1",
                      {owner, name})
                    .isValid()) {
            db.exec("INSERT INTO dept_objective (dept_title, objective_name, recstate) VALUES (?, ?, 'A')",
                    {owner, name});
            WriteAuditTrail(caption, emptyModel ? QStringLiteral("Dept Objective") : QStringLiteral("Dept Process"),
                            owner + QLatin1Char(' ') + name, QStringLiteral("Add"));
        }
        transaction.commit();
    });
    return made;
}

} // namespace zerv
