/*
 * Reads and writes a single decision of a process model and lays it out as report text, through
 * SQL on the session's database. The row in tblprocess_or is looked up by process and name, and
 * its rowid then serves the later reads and updates. Links come from process_relations under the
 * same two keys, once from each end. Nothing is kept between calls: the row snapshot that
 * readDecision returns comes back through DecisionEdit, so that saveDecision can detect a
 * conflict.
 */
#include "pads/strategymap/decisionstore.h"

#include "forms/catalogreport.h"
#include "forms/fieldbinding.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// The decision's links of its own process model, from the end named by field.
QString ownLinks(const char *field)
{
    // Callers bind the decision as ?1 and the process as ?2, so further parameters start at ?3.
    // The column name goes into the SQL text itself and must be a literal from the code. The
    // collation covers the process comparison alone; the decision's name is compared with its
    // case.
    return QString(" WHERE trim(%1) = ?1 AND trim(parent_process) = ?2 COLLATE NOCASE").arg(QLatin1String(field));
}

QStringList farEnds(const QString &process, const QString &decision, const char *field, const char *far)
{
    QStringList out;
    // All matching rows carry the same trimmed name, so the first sort key separates only
    // differently padded names (" Approve" before "Approve"); rowid settles the rest.
    const QString sql = QString("SELECT trim(%1) FROM process_relations").arg(QLatin1String(far)) + ownLinks(field)
                        + QString(" ORDER BY %1 COLLATE NOCASE, rowid").arg(QLatin1String(field));
    // Duplicate links give duplicate entries, and a null far end gives an empty one.
    for (const QVariantList &row : session().database().rows(sql, {trimSpaces(decision), trimSpaces(process)}))
        out << textOf(row.at(0));
    return out;
}

QVariant decisionRow(Database &db, const QString &process, const QString &decision)
{
    // With duplicate rows the lowest rowid wins, so reading and saving settle on the same one.
    // Callers take an invalid result to mean that there is no row.
    return db.scalar("SELECT rowid FROM tblprocess_or WHERE process_name = ?1 COLLATE NOCASE "
                     "AND or_name = ?2 COLLATE NOCASE ORDER BY rowid LIMIT 1",
                     {trimSpaces(process), trimSpaces(decision)});
}

} // namespace

DecisionRecord DecisionStore::readDecision(const QString &process, const QString &decision)
{
    Database &db = session().database();
    const QVariant row = decisionRow(db, process, decision);
    if (!row.isValid())
        return {};
    const QVariantList r = db.rows("SELECT or_title, preferedoption, Description, influencingfactors "
                                   "FROM tblprocess_or WHERE rowid = ?1",
                                   {row})
                               .value(0);
    // QList::value gives an invalid QVariant past the end, so an empty result from the second
    // query reads as all fields null instead of failing.
    const auto field = [&](int i) { return r.value(i).isNull() ? QVariant() : r.value(i); };
    // The values are positional: they follow both the SELECT list and the member order of
    // DecisionRecord, so a change to one needs the same change in the others.
    return {true,     field(0), field(1),
            field(2), field(3), rowAsShown(QStringLiteral("tblprocess_or"), row.toLongLong())};
}

QStringList DecisionStore::outcomes(const QString &process, const QString &decision)
{
    return farEnds(process, decision, "source_entity", "dest_entity");
}

QStringList DecisionStore::drivers(const QString &process, const QString &decision)
{
    return farEnds(process, decision, "dest_entity", "source_entity");
}

void DecisionStore::saveDecision(const QString &process, const QString &decision, const DecisionEdit &edit,
                                 bool writeRecord)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Looked up inside the transaction, so that the lookup, the conflict check and both writes
    // belong together.
    const QVariant row = decisionRow(db, process, decision);
    if (writeRecord) {
        // Runs before anything is written, and for a missing row too, whose rowid is then passed
        // as 0.
        refuseRowChangedSinceShown(QStringLiteral("tblprocess_or"), row.toLongLong(), edit.shown);
        // A text left out becomes an invalid QVariant, while an empty text that was given stays
        // valid and is therefore written.
        const auto given = [](const std::optional<QString> &text, bool trimmed) {
            return text ? QVariant(trimmed ? trimSpaces(*text) : *text) : QVariant();
        };
        const QList<QPair<QString, QVariant>> texts = {{QStringLiteral("preferedoption"),
                                                        given(edit.preferredOption, false)},
                                                       {QStringLiteral("influencingfactors"),
                                                        given(edit.influencingFactors, true)},
                                                       {QStringLiteral("Description"), given(edit.description, true)}};
        if (row.isValid()) {
            QString sets;
            QVariantList params;
            for (const auto &[column, value] : texts) {
                if (value.isValid()) {
                    sets += column + QStringLiteral(" = ?, ");
                    params << value;
                }
            }
            // Each piece in sets ends in a comma, and recstate always follows, so the statement is
            // complete even with no text changed. With only a description it reads SET Description
            // = ?, recstate = 'E' WHERE rowid = ?, and the rowid must be the last parameter.
            db.exec("UPDATE tblprocess_or SET " + sets + "recstate = 'E' WHERE rowid = ?", params << row);
        } else {
            db.exec("INSERT INTO tblprocess_or (preferedoption, influencingfactors, Description, process_name, "
                    "or_name, recstate) VALUES (?1, ?2, ?3, ?4, ?5, 'E')",
                    {texts.at(0).second, texts.at(1).second, texts.at(2).second, trimSpaces(process),
                     trimSpaces(decision)});
        }
    }
    // A preferred option left as it was marks the links after the stored one.
    const QString preferred = trimSpaces(
        edit.preferredOption
            ? *edit.preferredOption
            : textOf(row.isValid() ? db.scalar("SELECT preferedoption FROM tblprocess_or WHERE rowid = ?1", {row})
                                   : QVariant()));
    if (preferred != QLatin1String(".")) {
        // With links to "Approve" and "Reject" and the preferred option "Approve", the first gets
        // 'Pref' and the second 'standard'. The comparison minds case, and a null destination
        // falls to ELSE.
        db.exec("UPDATE process_relations SET strandcolour = CASE WHEN trim(dest_entity) = ?3 THEN 'Pref' "
                "ELSE 'standard' END"
                    + ownLinks("source_entity"),
                {trimSpaces(decision), trimSpaces(process), preferred});
    }
    transaction.commit();
}

bool DecisionStore::hasKpis()
{
    // EXISTS yields 0 or 1 even on an empty table, without counting the rows.
    return session().database().scalar("SELECT EXISTS(SELECT 1 FROM kpis)").toBool();
}

QString DecisionStore::reportText(const QString &process, const QString &decision)
{
    const DecisionRecord record = readDecision(process, decision);
    if (!record.found)
        return {};
    const auto shown = [](const QVariant &v, const char *none) {
        // The qualifier is needed: inside the class, the plain name would find this method and not
        // the free function.
        const QString t = zerv::reportText(textOf(v));
        return t.isEmpty() ? QString::fromLatin1(none) : t;
    };
    QString text = reportHeading("Process Decision: " + shown(record.title, "Decision"))
                   + "Process: " + trimSpaces(process) + "\n\n" + reportHeading("Decision Drivers")
                   + catalogueList(drivers(process, decision)) + "\n" + reportHeading("Possible Outcomes")
                   + catalogueList(outcomes(process, decision))
                   + "\nPreferred Outcome: " + shown(record.preferredOption, "Select Option") + "\n\n"
                   + reportHeading("Decision Description") + shown(record.description, "") + "\n\n"
                   + reportHeading("Influencing Factors") + shown(record.influencingFactors, "") + "\n";
    return text;
}

} // namespace zerv
