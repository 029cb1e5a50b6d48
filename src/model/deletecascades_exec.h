#pragma once

// How a cascade meets the user and the database: its questions and messages, the read-only
// refusal, and the one transaction it runs in.

#include "model/cascaderesult.h"
#include "model/deletecascades_sql.h"
#include "platform/prompt.h"
#include "platform/supportline.h"

#include <QString>

#include <functional>
#include <optional>

namespace zerv {

class Database;
class RecordHandle;

namespace cascade {

inline const QString kTravonel = QStringLiteral("Travonel");
inline const QString kTheTravonel = QStringLiteral("The Travonel");
// Follows a sentence's full stop: "... delete Sales." + kContact.
inline const QString kContact = "  If fault persists please contact " + Support::bracketed() + "!";
inline const QString kNotDeleted = QStringLiteral(
    " has not been deleted use the redraw or model layer options to refresh and redisplay!");

using Icon = Prompt::Icon;

bool ask(const QString &title, const QString &text, Icon icon);
void tell(const QString &title, const QString &text, Icon icon);

// Failed when no model is open; Declined, silently, while the model may not be edited.
std::optional<CascadeResult> refusal();

// The database of the money-flow tables: the model's, or the finance database that holds them.
Database &budgetDatabase();

struct Failure
{
    QString title;
    QString text;
    Icon icon = Icon::Warning;
    bool translated = false; // in the user's language (information box), as the resource cascades report
};

using Work = std::function<void(Run &)>;

// Runs work in one transaction on db and budget (when given) on the money-flow tables: in the
// same transaction when they stand in db, else in their own right after db's commit, a failure
// there leaving db's work done. On a failure nothing of work is kept, the user is shown failure
// and the result is Failed. After the commit the gathered audit rows are written and after()
// places the handles.
CascadeResult execute(Database &db, const Work &work, const Work &budget, const Failure &failure,
                      const std::function<void()> &after = {});
CascadeResult execute(const Work &work, const Work &budget, const Failure &failure,
                      const std::function<void()> &after = {});

// Puts a shared handle on index and on row (its first row when row is 0 or gone).
void rest(RecordHandle &handle, const QString &index, qint64 row = 0);

} // namespace cascade
} // namespace zerv
