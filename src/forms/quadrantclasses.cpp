/*
 * Translates between perspective key words and symbol classes through one fixed table searched in
 * both directions, and finds the key word of a stored quadrant text in the zervquads table.
 */
#include "forms/quadrantclasses.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <QList>

#include <utility>

namespace zerv {

namespace {

const QList<std::pair<QString, QString>> &classes()
{
    // Words and classes must each stay unique, as both searches stop at the first match. A class
    // cannot be worked out from its word: "Evolve" gains a prefix, while "Spare 1" loses its
    // blank.
    static const QList<std::pair<QString, QString>> all = {
        {"Economic", "KPI Economic"}, {"Effective", "KPI Effective"}, {"Efficient", "KPI Efficient"},
        {"Evolve", "KPI Evolve"},     {"Spare 1", "Spare1"},          {"Spare 2", "Spare2"},
    };
    return all;
}

} // namespace

QString perspectiveSymbolClass(const QString &keyWord)
{
    for (const auto &[word, cls] : classes()) {
        if (word == keyWord)
            return cls;
    }
    return {};
}

QString perspectiveOfSymbolClass(const QString &symbolClass)
{
    for (const auto &[word, cls] : classes()) {
        if (cls == symbolClass)
            return word;
    }
    return {};
}

QString GetPerspectiveKeyWord(const QVariant &quadrant)
{
    // The session must be open before dbModel is dereferenced below.
    if (!quadrant.isValid() || quadrant.isNull() || !session().isOpen())
        return {};
    const QString q = trimSpaces(quadrant.toString());
    Database &db = *session().dbModel;
    // Only these two fixed names are put into the SQL text; the value is bound. Among duplicates
    // the lowest _rowid_ wins.
    for (const char *field : {"tnname", "quadrant_name"}) {
        const QVariant word
            = db.scalar(QStringLiteral(
                            "SELECT tnname FROM zervquads WHERE trim(%1) = ? COLLATE NOCASE AND tnname IS NOT NULL "
                            "ORDER BY _rowid_ LIMIT 1")
                            .arg(QLatin1String(field)),
                        {q});
        if (word.isValid() && !word.isNull())
            return trimSpaces(word.toString());
    }
    return {};
}

} // namespace zerv
