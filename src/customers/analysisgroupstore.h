#pragma once

#include "forms/fieldbinding.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// The reads and writes of the business analysis grouping window on the open model of session():
// a group's row, a new group with its lettered sub-groups, an edit, the next free key, and the
// questions the review database files under a group. Writes run in one transaction, honour the
// read-only setting and throw DbError leaving the model as it was.

using AnalysisGroupRecord = StoredRecord;

// A group as the window hands it over.
struct AnalysisGroupEdit
{
    QString title;
    QString key;
    QString description;
    QString parent;
    QString type;
    bool isLegal = false;
    double weight = 1;
    double scoreOffset = 0.15;
};

struct ReviewQuestion
{
    QVariant number;
    QVariant question;
};

class AnalysisGroupStore
{
public:
    static constexpr int TitleWidth = 50;
    static constexpr int KeyWidth = 3;

    static std::optional<AnalysisGroupRecord> readGroup(qint64 rowId);
    // The lowest whole number (1 to 999) that no row holds as its key, rows marked deleted
    // included; none once every one is taken.
    static std::optional<QString> nextFreeKey();
    // The row holding the title (read as a reader reads it, keyHolders; one spelt so first), or
    // the key (trimmed, letter case ignored, in index order); 0 when none.
    static qint64 titleHolder(const QString &title);
    static qint64 keyHolder(const QString &key);
    // Every title, in title order (for the parent list).
    static QStringList titles();
    // Letters of the sub-groups a new group of that type is given: five for "ENABLER", else two.
    static QStringList subGroupLetters(const QString &type);

    // Why a new group cannot be added under the title: a placeholder, or a title already held.
    static QString titleRefusal(const QString &title);
    // Adds the group under the next free key with its sub-groups, all "A"; returns the group's
    // row. Throws DbError with the reason when the title is refused or no key is free.
    static qint64 addGroup(const AnalysisGroupEdit &edit);
    // Rewrites the group at rowId (never its title), recstate "E". A row marked deleted is refused,
    // so is one another user changed since it was shown (`shown`).
    static void saveGroup(qint64 rowId, const AnalysisGroupEdit &edit,
                          const std::optional<RecordValues> &shown = std::nullopt);

    // The review database named in the settings ("Kestrune", Data/datapath); empty when none is set.
    static QString reviewDatabasePath();
    // The questions filed under the group title, in the order of the index "efqm", read from the
    // review database opened read-only. None when the file cannot be read.
    static std::optional<QList<ReviewQuestion>> questions(const QString &reviewPath, const QString &title);
};

} // namespace zerv
