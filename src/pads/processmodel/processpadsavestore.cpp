#include "pads/processmodel/processpadsavestore.h"

#include "model/audittrail.h"
#include "model/cascaderesult.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "pads/processmodel/processmodeldrawing.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

#include <QDateTime>

namespace zerv {

namespace {

const QString kTitle = QStringLiteral("The Travonel");

// Texts the pad shows on symbols not yet named, and its date-order hint: never records.
bool isPlaceholder(const QString &text)
{
    static const QSet<QString> words = {QStringLiteral("Process"),   QStringLiteral("Resource"),
                                        QStringLiteral("Customer"),  QStringLiteral("Supplier"),
                                        QStringLiteral("New ISIT System"), QStringLiteral("laneowner"),
                                        QStringLiteral("New Doc"),   QStringLiteral("."),
                                        QStringLiteral("?"),         QStringLiteral("NoModelling"),
                                        QStringLiteral("Top Process"), QStringLiteral("Decision")};
    const QString t = trimSpaces(text);
    return t.isEmpty() || words.contains(t);
}

bool isKpiClass(const QString &className)
{
    return ProcessClass::kpiClasses().contains(className);
}

// The element kinds whose link rows hold the element as the source, towards a process.
bool isElementClass(const QString &className)
{
    return className == ProcessClass::ISIT || className == ProcessClass::Resource || isKpiClass(className)
           || className == ProcessClass::Supplier || className == ProcessClass::Customer
           || className == ProcessClass::Document || className == ProcessClass::Store;
}

// The name a link row holds for an end: a decision by its name, anything else by its text.
QString endName(const DiagramSymbol *symbol)
{
    return symbol->className() == ProcessClass::Decision ? symbol->userName() : symbol->text();
}

void clean(DiagramSymbol *symbol)
{
    QString text = symbol->text();
    const QString cleaned = ReplaceSpecialChars(text);
    if (cleaned != symbol->text())
        symbol->setText(cleaned);
}

struct ProcessRowState
{
    qint64 rowId = 0;
    QString parent;
    QString dept;
    QString objective;
    QVariant printOrder;
    QString recstate;
};

std::optional<ProcessRowState> processRow(Database &db, const QString &name)
{
    // The index matches without regard to case; the name itself is matched exactly.
    const auto rows = db.rows("SELECT _rowid_, process_name, parent_process, dept_title, objective_name, printorder, "
                              "recstate FROM process WHERE process_name = ? COLLATE NOCASE",
                              {name});
    for (const QVariantList &r : rows) {
        if (trimSpaces(r.at(1).toString()) != name)
            continue;
        return ProcessRowState{r.at(0).toLongLong(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                               r.at(5), r.at(6).toString()};
    }
    return std::nullopt;
}

} // namespace

QString ProcessPadSaveStore::caption() const
{
    return m_caption.isEmpty() ? QStringLiteral("Process Model: ") + session().strParentProcess : m_caption;
}

bool ProcessPadSaveStore::isProcessClass(const QString &className) const
{
    return className == ProcessClass::Process || className == ProcessClass::OwnedProcess;
}

void ProcessPadSaveStore::skipPlaceholder(const QString &text)
{
    m_skipped.insert(trimSpaces(text));
}

bool ProcessPadSaveStore::SaveModelSymbols(DiagramControl &pad)
{
    m_skipped.clear();
    bool renamed = false;
    int printOrder = 1;
    for (DiagramSymbol *symbol : pad.symbols()) {
        if (symbol->userId() >= ProcessPadKeyUserId)
            continue;
        clean(symbol);
        if (symbol->left() <= 0)
            continue;
        const QString cls = symbol->className();
        const QString text = trimSpaces(symbol->text());
        const QString old = trimSpaces(symbol->userName());
        if (isProcessClass(cls)) {
            if (isPlaceholder(text)) {
                skipPlaceholder(text);
            } else {
                // Only a named symbol renamed on the pad carries its new name into the model.
                if (!isPlaceholder(old) && old != text && RenameProcess(old, text) == CascadeResult::Done)
                    renamed = true;
                SaveProcessSymbol(text, symbol->left(), symbol->top(), printOrder);
            }
            ++printOrder;
        } else if (cls == ProcessClass::TopProcess) {
            if (!isPlaceholder(text) && SaveProcessSymbol(text, symbol->left(), symbol->top(), printOrder))
                MarkProcessDecomposed(text);
        }
    }
    if (!m_skipped.isEmpty())
        Prompt::current().tell(kTitle, QStringLiteral("Symbols still showing their placeholder text (%1) were not "
                                                      "saved: name them first.")
                                           .arg(QStringList(m_skipped.values()).join(QStringLiteral(", "))));
    return renamed;
}

bool ProcessPadSaveStore::SaveProcessSymbol(const QString &text, int left, int top, int printOrder)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QString name = cutTo(trimSpaces(text), ProcessNameLength);
    const QString parentProcess = s.strParentProcess;
    const QString topName = trimSpaces(parentProcess);
    const QString dept = cutTo(trimSpaces(s.strCurrentDept), ProcessNameLength);
    const bool isTop = name == topName;
    const bool topIsObjective =
        db.scalar("SELECT 1 FROM objectives WHERE objective_name = ? COLLATE NOCASE LIMIT 1", {parentProcess}).isValid();

    std::optional<ProcessRowState> row = processRow(db, name);
    bool restored = false;
    if (!row || row->recstate == QLatin1String("D")) {
        // A deleted process comes back only through the re-add question, never by a save.
        const ReAddResult check = CheckNewProcess(name);
        if (check == ReAddResult::Free) {
            const bool empty = !db.scalar("SELECT 1 FROM process LIMIT 1").isValid();
            const QDateTime now = QDateTime::currentDateTime();
            db.exec("INSERT INTO process (process_name, objective_name, parent_process, dept_title, StartDate, "
                    "enddate, printorder, recstate) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')",
                    {name, topIsObjective ? QVariant(parentProcess) : QVariant(),
                     isTop ? QVariant(empty ? QStringLiteral("?") : QStringLiteral(".")) : QVariant(parentProcess),
                     empty ? QVariant() : QVariant(dept), empty ? QVariant() : QVariant(now),
                     empty ? QVariant() : QVariant(now), printOrder});
            WriteAuditTrail(caption(), QStringLiteral("Process"), name, QStringLiteral("Add"));
            row.reset();
        } else if (check == ReAddResult::InUse || check == ReAddResult::Restored) {
            restored = check == ReAddResult::Restored;
            row = processRow(db, name);
            if (!row) {
                // Held under another letter case: that record is the one drawn.
                const QVariant id = db.scalar("SELECT _rowid_ FROM process WHERE process_name = ? COLLATE NOCASE "
                                              "AND IFNULL(recstate, '') <> 'D' LIMIT 1",
                                              {name});
                if (!id.isValid())
                    return false;
                const auto r = db.rows("SELECT process_name FROM process WHERE _rowid_ = ?", {id});
                row = processRow(db, trimSpaces(r.at(0).at(0).toString()));
                if (!row)
                    return false;
            }
        } else {
            return false;
        }
    }
    if (row) {
        QString parent = row->parent;
        QString owner = row->dept;
        QString objective = row->objective;
        if (trimSpaces(parent) == QLatin1String(".") && !isTop)
            parent = parentProcess;
        if (trimSpaces(owner) == QLatin1String("."))
            owner = dept;
        if (trimSpaces(objective) == QLatin1String(".") && topIsObjective)
            objective = parentProcess;
        QVariant order = row->printOrder;
        if (order.isNull() || order.toDouble() == 0)
            order = printOrder;
        // A row the user just restored keeps its "A".
        db.exec("UPDATE process SET parent_process = ?, dept_title = ?, objective_name = ?, printorder = ?, "
                "recstate = ? WHERE _rowid_ = ?",
                {parent, owner, objective, order, restored ? QStringLiteral("A") : QStringLiteral("E"), row->rowId});
        WriteAuditTrail(caption(), QStringLiteral("Process"), name, QStringLiteral("Edit"));
    }

    // The placement on the department's model; the Top Process has none in its own model.
    if (isTop)
        return true;
    const auto placed = db.rows("SELECT _rowid_, recstate FROM dept_process WHERE dept_title = ? COLLATE NOCASE AND "
                                "parent_process = ? COLLATE NOCASE AND process_name = ? COLLATE NOCASE",
                                {dept, parentProcess, name});
    const QString key = dept + QLatin1Char(' ') + name;
    if (placed.isEmpty()) {
        db.exec("INSERT INTO dept_process (dept_title, process_name, parent_process, coord_x, coord_y, recstate) "
                "VALUES (?, ?, ?, ?, ?, 'A')",
                {dept, name, parentProcess, left, top});
        WriteAuditTrail(caption(), QStringLiteral("Dept Process"), key, QStringLiteral("Add"));
    } else {
        // A placement marked deleted returns with the process drawn again.
        db.exec("UPDATE dept_process SET coord_x = ?, coord_y = ?, recstate = 'E' WHERE _rowid_ = ?",
                {left, top, placed.first().at(0)});
        WriteAuditTrail(caption(), QStringLiteral("Dept Process"), key, QStringLiteral("Edit"));
    }
    return true;
}

void ProcessPadSaveStore::MarkProcessDecomposed(const QString &name)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const std::optional<ProcessRowState> row = processRow(db, cutTo(trimSpaces(name), ProcessNameLength));
    if (!row || row->recstate == QLatin1String("D"))
        return;
    QString owner = row->dept;
    if (trimSpaces(owner) == QLatin1String("."))
        owner = cutTo(trimSpaces(s.strCurrentDept), ProcessNameLength);
    db.exec("UPDATE process SET decomposed = 1, dept_title = ? WHERE _rowid_ = ?", {owner, row->rowId});
    WriteAuditTrail(caption(), QStringLiteral("Process"), trimSpaces(name), QStringLiteral("Edit"));
}

void ProcessPadSaveStore::SaveModelRelations(DiagramControl &pad)
{
    bool warn = false;
    for (DiagramLink *link : pad.links()) {
        DiagramSymbol *source = link->source();
        DiagramSymbol *destination = link->destination();
        if (!source || !destination)
            continue;
        clean(source);
        clean(destination);
        relationOfLink(source, destination, warn);
    }
    if (warn)
        Prompt::current().tell(kTitle,
                               QStringLiteral("You have tried to connect the top process symbol to another process "
                                              "model element.  These links WILL NOT be saved!"),
                               Prompt::Icon::Critical);
}

void ProcessPadSaveStore::relationOfLink(DiagramSymbol *source, DiagramSymbol *destination, bool &warn)
{
    const QString s = source->className();
    const QString d = destination->className();
    const auto relation = [this](const QString &from, const QString &to) {
        if (!isPlaceholder(from) && !isPlaceholder(to))
            SaveProcessRelation(from, to);
    };
    if (s == ProcessClass::TopProcess || d == ProcessClass::TopProcess) {
        const QString other = s == ProcessClass::TopProcess ? d : s;
        if (other != ProcessClass::Department)
            warn = true;
        return;
    }
    if (isElementClass(s)) {
        // An element's row holds the element first, towards a process only.
        if (isProcessClass(d))
            relation(source->text(), destination->text());
        return;
    }
    if (s == ProcessClass::Decision) {
        if (isProcessClass(d) || d == ProcessClass::Decision)
            relation(source->userName(), endName(destination));
        return;
    }
    if (isElementClass(d)) {
        if (isProcessClass(s))
            relation(destination->text(), source->text());
        return;
    }
    if (isProcessClass(d) || d == ProcessClass::Decision)
        relation(source->text(), endName(destination));
}

void ProcessPadSaveStore::SaveProcessRelation(const QString &source, const QString &destination)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QVariant id = db.scalar("SELECT _rowid_ FROM process_relations WHERE parent_process = ? COLLATE NOCASE AND "
                                  "dest_entity = ? COLLATE NOCASE AND source_entity = ? COLLATE NOCASE LIMIT 1",
                                  {trimSpaces(s.strParentProcess), trimSpaces(destination), trimSpaces(source)});
    if (id.isValid()) {
        db.exec("UPDATE process_relations SET recstate = 'E' WHERE _rowid_ = ?", {id});
        return;
    }
    db.exec("INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, recstate) "
            "VALUES (?, ?, ?, ?, 'A')",
            {s.strParentProcess, s.strCurrentDept, source, destination});
    WriteAuditTrail(caption(), QStringLiteral("Process Relation"),
                    trimSpaces(source) + QLatin1Char(' ') + trimSpaces(destination), QStringLiteral("Add"));
}

void ProcessPadSaveStore::DeleteSymbolRelations(const QString &topProcess, const QString &symbol)
{
    session().writableDatabase().exec(
        "DELETE FROM process_relations WHERE parent_process = ? COLLATE NOCASE AND "
        "(trim(source_entity) = ? OR trim(dest_entity) = ?)",
        {trimSpaces(topProcess), trimSpaces(symbol), trimSpaces(symbol)});
}

void ProcessPadSaveStore::SetProcessLinkStyle(const QString &style, const QString &source, const QString &destination)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QString word = trimSpaces(style);
    const bool empty = !db.scalar("SELECT 1 FROM process_relations LIMIT 1").isValid();
    const QVariant id = db.scalar("SELECT _rowid_ FROM process_relations WHERE parent_process = ? COLLATE NOCASE AND "
                                  "dest_entity = ? COLLATE NOCASE AND source_entity = ? COLLATE NOCASE LIMIT 1",
                                  {trimSpaces(s.strParentProcess), trimSpaces(destination), trimSpaces(source)});
    QString key = trimSpaces(source) + QLatin1Char(' ') + trimSpaces(destination);
    QString operation = QStringLiteral("Change strand Blue");
    if (id.isValid()) {
        db.exec("UPDATE process_relations SET strandcolour = ?, recstate = 'A' WHERE _rowid_ = ?", {word, id});
    } else {
        db.exec("INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, strandcolour, "
                "recstate) VALUES (?, ?, ?, ?, ?, 'A')",
                {s.strParentProcess, s.strCurrentDept, source, destination, word});
        if (empty) {
            operation = QStringLiteral("Change Strand Blue");
        } else {
            key = trimSpaces(destination) + QLatin1Char(' ') + trimSpaces(source);
            operation = QStringLiteral("change strand Blue");
        }
    }
    WriteAuditTrail(QStringLiteral("Change Process Link"), QStringLiteral("Process Relation"), key, operation);
    Prompt::current().tell(kTitle, QStringLiteral("Strand change will be displayed after you save the model!"));
}

void ProcessPadSaveStore::OfferProcessOwnership()
{
}

} // namespace zerv
