#pragma once

#include "forms/fieldbinding.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zerv {

// A decision of a process model as its window shows it. Null fields stay invalid QVariants.
struct DecisionRecord
{
    bool found = false;
    QVariant title;
    QVariant preferredOption;
    QVariant description;
    QVariant influencingFactors;
    RecordValues row; // the row as read (none when there is none)
};

// What the decision window writes: the texts the user changed (a text left out keeps the stored
// one). With the row as the window showed it, a change another user made since is refused.
struct DecisionEdit
{
    std::optional<QString> preferredOption;           // stored as typed
    std::optional<QString> description;               // stored trimmed
    std::optional<QString> influencingFactors;        // stored trimmed
    std::optional<RecordValues> shown = std::nullopt; // rowAsShown of a missing row when there was none
};

// The decision window's model side, on the open model of session(). A decision is keyed by its
// process model (the top process) and its name; its links are the rows of that process model
// whose source (outcomes) or destination (drivers) is the decision. Failures throw DbError.
class DecisionStore
{
public:
    static DecisionRecord readDecision(const QString &process, const QString &decision);
    // The trimmed far ends of the decision's links in index order: the symbols its links lead to,
    // and the symbols whose links arrive at it. Links of a same-named decision of another process
    // model are not its own.
    static QStringList outcomes(const QString &process, const QString &decision);
    static QStringList drivers(const QString &process, const QString &decision);
    // In one transaction: when writeRecord, the decision's row (added when missing, keyed by process
    // and name; "E" either way), refused (DbError Conflict) when another user changed it since it
    // was shown; then, unless the trimmed preferred option (the one given, else the stored one) is
    // ".", "Pref" on the link to the preferred outcome and "standard" on every other link leaving
    // the decision. The links' record state is left alone. On a failure nothing is written.
    static void saveDecision(const QString &process, const QString &decision, const DecisionEdit &edit,
                             bool writeRecord);
    static bool hasKpis();
    // The decision as its printed section reads; empty when the decision has no row.
    static QString reportText(const QString &process, const QString &decision);
};

} // namespace zerv
