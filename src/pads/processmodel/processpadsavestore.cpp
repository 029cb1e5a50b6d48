#include "pads/processmodel/processpadsavestore.h"

#include "model/audittrail.h"
#include "model/cascaderesult.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "pads/padshared.h"
#include "pads/processmodel/processmodeldrawing.h"
#include "pads/processmodel/processpadsaverows.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/foundrow.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <functional>
#include <unordered_map>

namespace zerv {

namespace {

const QString kTitle = QStringLiteral("The Travonel");

// Texts the pad shows on symbols not yet named, and its date-order hint: never records.
bool isPlaceholder(const QString &text)
{
    static const QSet<QString> words = {QStringLiteral("Process"),
                                        QStringLiteral("Resource"),
                                        QStringLiteral("Customer"),
                                        QStringLiteral("Supplier"),
                                        QStringLiteral("New ISIT System"),
                                        QStringLiteral("laneowner"),
                                        QStringLiteral("New Doc"),
                                        QStringLiteral("."),
                                        QStringLiteral("?"),
                                        QStringLiteral("NoModelling"),
                                        QStringLiteral("Top Process"),
                                        QStringLiteral("Decision"),
                                        QStringLiteral("New Stakeholder"),
                                        QStringLiteral("storeage")};
    const QString t = trimSpaces(text);
    return t.isEmpty() || words.contains(t) || t.compare(QLatin1String("TEXT 80 Chars Max"), Qt::CaseInsensitive) == 0;
}

bool isKpiClass(const QString &className)
{
    return ProcessClass::kpiClasses().contains(className);
}

bool isProcessClass(const QString &className)
{
    return className == ProcessClass::Process || className == ProcessClass::OwnedProcess;
}

// The relation row of a link as drawn: the row the link was drawn from, if any.
ProcessPadSaveStore::Drawn relationDrawn(const DiagramLink *link)
{
    return link->isDrawnFromRow() ? ProcessPadSaveStore::Drawn::fromFile(PadStoredPlace(), true, nullptr, link)
                                  : ProcessPadSaveStore::Drawn::addedHere(true, nullptr, link);
}

// The element kinds whose place only their link rows towards a process keep.
bool isPlacedByLinks(const QString &className)
{
    return isKpiClass(className) || className == ProcessClass::Resource || className == ProcessClass::ISIT
           || className == ProcessClass::Supplier;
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
    return ProcessPadSaveStore::storedName(symbol->className() == ProcessClass::Decision ? symbol->userName()
                                                                                         : symbol->text());
}

void clean(DiagramSymbol *symbol)
{
    // Each end is met once per link: a clean text is passed over without a copy or a comparison.
    QString text = symbol->text();
    if (!text.contains(u',') && !text.contains(u'&'))
        return;
    symbol->setText(ReplaceSpecialChars(text));
}

// The perspective key word of a KPI class.
QString perspectiveOf(const QString &className)
{
    static const QStringList words = {QStringLiteral("Economic"),  QStringLiteral("Effective"),
                                      QStringLiteral("Efficient"), QStringLiteral("Evolve"),
                                      QStringLiteral("Spare 1"),   QStringLiteral("Spare 2")};
    const qsizetype i = ProcessClass::kpiClasses().indexOf(className);
    return i >= 0 && i < words.size() ? words.at(i) : QString();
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

// The process named exactly so, its blanks around cut.
QString exactlyNamed(const QString &field)
{
    return trimmedKeyCondition(field, QStringLiteral("?1"), true);
}

std::optional<ProcessRowState> processRow(Database &db, const QString &name)
{
    static const QString sql = "SELECT _rowid_, parent_process, dept_title, objective_name, printorder, recstate FROM "
                               "process WHERE _rowid_ = "
                               + foundrow::rowIdSql(QStringLiteral("process"), exactlyNamed("process_name"));
    const auto rows = db.rows(sql, {name});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    return ProcessRowState{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4),
                           r.at(5).toString()};
}

} // namespace

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::fromFile(const PadStoredPlace &place, bool placeKept,
                                                                const DiagramSymbol *symbol, const DiagramLink *link)
{
    Drawn drawn(Kind::FromFile, placeKept, symbol, link);
    drawn.m_place = place;
    return drawn;
}

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::absentWhenDrawn(const DiagramSymbol *symbol,
                                                                       const DiagramLink *link)
{
    return Drawn(Kind::AbsentWhenDrawn, true, symbol, link);
}

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::addedHere(bool placeKept, const DiagramSymbol *symbol,
                                                                 const DiagramLink *link)
{
    return Drawn(Kind::AddedHere, placeKept, symbol, link);
}

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::asDrawn(const std::optional<PadStoredPlace> &row, bool placeKept,
                                                               const DiagramSymbol *symbol, const DiagramLink *link)
{
    return row ? fromFile(*row, placeKept, symbol, link) : addedHere(placeKept, symbol, link);
}

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::derived(std::optional<bool> drawnLive,
                                                               const DiagramSymbol *symbol, const QString &what)
{
    Drawn drawn = !drawnLive   ? addedHere(true, symbol)
                  : *drawnLive ? fromFile(PadStoredPlace(), true, symbol)
                               : absentWhenDrawn(symbol);
    drawn.m_what = what;
    return drawn;
}

ProcessPadSaveStore::Drawn ProcessPadSaveStore::Drawn::keepingPlace() const
{
    Drawn kept = *this;
    kept.m_placeKept = true;
    return kept;
}

QString ProcessPadSaveStore::storedName(const QString &text)
{
    return cutTo(trimSpaces(text), ProcessNameLength);
}

void ProcessPadSaveStore::beginWalk()
{
    const auto isTrue = [](const char *section, const char *key) {
        return Settings::value(QLatin1String(section), QLatin1String(key), QStringLiteral("False"))
               == QLatin1String("True");
    };
    m_walk = WalkSettings{isTrue("Data", "UseAudit"), isTrue("Objective", "AssumeProcessKPI")};
}

void ProcessPadSaveStore::audit(const QString &type, const QString &key, const QString &operation) const
{
    if (!m_walk || m_walk->auditing)
        WriteAuditTrail(caption(), type, key, operation);
}

void ProcessPadSaveStore::audit(const QString &type, const QString &first, const QString &second,
                                const QString &operation) const
{
    if (!m_walk || m_walk->auditing)
        WriteAuditTrail(caption(), type, trimSpaces(first) + QLatin1Char(' ') + trimSpaces(second), operation);
}

bool ProcessPadSaveStore::assumeProcessKPI() const
{
    if (m_walk)
        return m_walk->assumeProcessKPI;
    return Settings::value(QStringLiteral("Objective"), QStringLiteral("AssumeProcessKPI"), QStringLiteral("False"))
           == QLatin1String("True");
}

QString ProcessPadSaveStore::caption() const
{
    return m_caption.isEmpty() ? QStringLiteral("Process Model: ") + session().strParentProcess : m_caption;
}

QString ProcessPadSaveStore::dept() const
{
    return storedName(session().strCurrentDept);
}

QString ProcessPadSaveStore::top() const
{
    return storedName(session().strParentProcess);
}

void ProcessPadSaveStore::skipPlaceholder(const QString &text)
{
    const QString t = trimSpaces(text);
    m_skipped.insert(t.isEmpty() ? QStringLiteral("an unnamed KPI") : t);
}

bool ProcessPadSaveStore::SaveModelSymbols(DiagramControl &pad, const QString &level)
{
    m_skipped.clear();
    m_offEdge.clear();
    m_invisible.clear();
    m_unsaved.clear();
    m_goneSince.clear();
    m_movedSince.clear();
    m_storedPlaces.clear();
    m_carried.clear();
    renameTwins(pad);
    beginWalk();
    const auto walked = qScopeGuard([this] { m_walk.reset(); });
    const padrows::WalkRows rows(session().writableDatabase());
    m_topIsObjective = session()
                           .writableDatabase()
                           .scalar("SELECT 1 FROM objectives WHERE " + trimmedKeyCondition("objective_name", "?1")
                                       + " LIMIT 1",
                                   {trimSpaces(session().strParentProcess)})
                           .isValid();
    bool renamed = false;
    int printOrder = 1;
    for (DiagramSymbol *symbol : pad.symbols()) {
        if (symbol->userId() >= ProcessPadKeyUserId)
            continue;
        clean(symbol);
        if (symbol->left() <= 0) {
            // Left of the pad's edge: neither the symbol nor its links are saved.
            if (savedByWalk(symbol)) {
                m_unsaved.insert(symbol);
                // A note there is one stored without a place (the user cannot put one there): its
                // row stays as it is, so there is nothing to tell.
                if (!isPlaceholder(symbol->text()) && symbol->className() != ProcessClass::Text)
                    m_offEdge.insert(trimSpaces(symbol->text()));
            }
            continue;
        }
        saveSymbol(symbol, printOrder, renamed);
    }
    SaveProcessLevel(level);
    padrows::writeRows();
    if (!m_skipped.isEmpty())
        Prompt::current().tell(kTitle, placeholdersNotSavedText(listedTexts(m_skipped)));
    if (!m_offEdge.isEmpty())
        Prompt::current().tell(kTitle, QStringLiteral("Symbols left of the pad's edge (%1) were not saved, nor "
                                                      "their links: move them onto the pad first.")
                                           .arg(listedTexts(m_offEdge)));
    if (!m_invisible.isEmpty())
        Prompt::current().tell(kTitle, QStringLiteral("Names holding invisible characters such as zero-width spaces, "
                                                      "soft hyphens or text direction marks (%1) were not saved, nor "
                                                      "their links: type them again without.")
                                           .arg(listedTexts(m_invisible)));
    return renamed;
}

void ProcessPadSaveStore::renameTwins(DiagramControl &pad)
{
    struct Twins
    {
        QList<DiagramSymbol *> asDrawn;
        QSet<QString> newNames;
        QString typed;
    };
    QHash<QString, Twins> byRecord;
    for (DiagramSymbol *symbol : pad.symbols()) {
        const QString cls = symbol->className();
        if (symbol->userId() >= ProcessPadKeyUserId
            || !(cls == ProcessClass::Customer || cls == ProcessClass::Resource || isKpiClass(cls)))
            continue;
        const QString old = storedName(symbol->userName());
        if (isPlaceholder(old))
            continue;
        Twins &twins = byRecord[cls + QLatin1Char('\n') + old];
        const QString name = storedName(symbol->text());
        if (name == old) {
            twins.asDrawn.append(symbol);
        } else {
            twins.newNames.insert(name);
            twins.typed = symbol->text();
        }
    }
    // Two new names for one record: each symbol is saved as the user left it.
    for (const Twins &twins : std::as_const(byRecord)) {
        if (twins.newNames.size() == 1) {
            for (DiagramSymbol *symbol : twins.asDrawn)
                symbol->setText(twins.typed);
        }
    }
}

bool ProcessPadSaveStore::savedByWalk(const DiagramSymbol *symbol)
{
    const QString cls = symbol->className();
    if (cls == ProcessClass::Text)
        return trimSpaces(symbol->userName()) != QLatin1String("NoModelling");
    return isProcessClass(cls) || isKpiClass(cls) || cls == ProcessClass::TopProcess || cls == ProcessClass::Decision
           || cls == ProcessClass::Document || cls == ProcessClass::Resource || cls == ProcessClass::Customer
           || cls == ProcessClass::ISIT || cls == ProcessClass::LaneOwner || cls == ProcessClass::Store
           || cls == ProcessClass::Stakeholder || cls == ProcessClass::Supplier;
}

// What the steps of one symbol's save know of it.
struct ProcessPadSaveStore::SymbolSave
{
    DiagramSymbol *symbol;
    QString cls;
    bool placeKept; // not moved since the pad drew or saved it
    QString name;   // as it is to be stored
    QString old;    // as drawn or last saved
    int left;
    int top;
    // Only a named symbol renamed on the pad carries its new name into the model.
    bool changed;
    bool &renamed;
    // Its class and old name, by which the walk keeps the renames it made or was refused.
    QString carriedKey;
    // A twin of a symbol whose rename this walk made (carriedForTwin), or was refused, follows it.
    bool twin;
    bool carriedForTwin;

    // The symbol's own row on the model as drawn, by the name besides its own the row is sought
    // by (none: the process it links, the Top Process, the lane owner's department).
    Drawn own(const QString &otherKey) const { return Drawn::asDrawn(drawnRow(symbol, otherKey), placeKept, symbol); }
    // A row derived from the element, as drawn.
    Drawn derived(const QString &what) const { return Drawn::derived(drawnDerived(symbol), symbol, what); }
};

void ProcessPadSaveStore::saveSymbol(DiagramSymbol *symbol, int &printOrder, bool &renamed)
{
    const QString name = storedName(symbol->text());
    const QString old = storedName(symbol->userName());
    const QString cls = symbol->className();
    const bool changed = !isPlaceholder(old) && old != name;
    const QString carriedKey = cls + QLatin1Char('\n') + old;
    const auto before = m_carried.constFind(carriedKey);
    const bool twin = changed && before != m_carried.cend() && before->first == name;
    SymbolSave save{symbol,        cls,     !symbol->placeChanged(),
                    name,          old,     symbol->left(),
                    symbol->top(), changed, renamed,
                    carriedKey,    twin,    twin && before->second};
    if (refusedInvisible(save)) {
        if (isProcessClass(save.cls))
            ++printOrder;
        return;
    }
    if (isProcessClass(save.cls)) {
        saveProcess(save, printOrder);
        ++printOrder;
    } else if (save.cls == ProcessClass::TopProcess) {
        saveTopProcess(save, printOrder);
    } else if (save.cls == ProcessClass::Text) {
        saveNote(save);
    } else if (save.cls == ProcessClass::Decision) {
        saveDecision(save);
    } else {
        saveElement(save);
    }
}

bool ProcessPadSaveStore::refusedInvisible(const SymbolSave &save)
{
    // A name typed with characters that cannot be seen would name a record beside one that reads
    // the same; a name drawn from the model stays as it is.
    if (save.name == save.old || save.cls == ProcessClass::Text || save.cls == ProcessClass::Decision
        || !savedByWalk(save.symbol) || invisibleKeyRefusal(save.name).isEmpty())
        return false;
    m_unsaved.insert(save.symbol);
    m_invisible.insert(trimSpaces(save.symbol->text()));
    return true;
}

bool ProcessPadSaveStore::refusedRename(const SymbolSave &save, const std::function<CascadeResult()> &cascade)
{
    // The cascade reads and writes the walk's tables itself.
    padrows::writeRows();
    const CascadeResult result = cascade();
    padrows::forgetRows();
    m_storedPlaces.clear();
    if (result == CascadeResult::Done)
        return false;
    // A rename the cascade refuses (it told the user why) leaves the symbol, its placement and its
    // links unsaved: its text names another record.
    m_unsaved.insert(save.symbol);
    return true;
}

bool ProcessPadSaveStore::carried(const SymbolSave &save, CascadeResult (*cascade)(const QString &, const QString &))
{
    if (!save.changed || save.carriedForTwin)
        return true;
    if (save.twin) {
        m_unsaved.insert(save.symbol); // the refusal was told once
        return false;
    }
    const bool made = !refusedRename(save, [&] { return cascade(save.old, save.name); });
    m_carried.insert(save.carriedKey, {save.name, made});
    save.renamed = save.renamed || made;
    return made;
}

void ProcessPadSaveStore::saveProcess(const SymbolSave &save, int printOrder)
{
    if (isPlaceholder(save.name)) {
        skipPlaceholder(save.name);
        return;
    }
    if (processGoneSince(save.symbol, save.old)) {
        m_unsaved.insert(save.symbol);
        return;
    }
    const Drawn placement = save.own(QString());
    if (carried(save, RenameProcess) && !SaveProcessSymbol(placement, save.name, save.left, save.top, printOrder)
        && placement.isFromFile())
        m_unsaved.insert(save.symbol); // its placement, gone since the drawing: told
}

void ProcessPadSaveStore::saveTopProcess(const SymbolSave &save, int printOrder)
{
    // Only the model's own Top Process: one whose rename the save refused names another process.
    if (isPlaceholder(save.name))
        return;
    if (save.name != top()) {
        m_unsaved.insert(save.symbol);
        return;
    }
    // It has no placement in its own model: nothing of it is sought there.
    if (SaveProcessSymbol(Drawn::addedHere(save.placeKept, save.symbol), save.name, save.left, save.top, printOrder))
        MarkProcessDecomposed(save.name);
}

void ProcessPadSaveStore::saveNote(const SymbolSave &save)
{
    const DiagramSymbol *symbol = save.symbol;
    if (trimSpaces(symbol->userName()) == QLatin1String("NoModelling"))
        return; // the date-order hint
    if (isPlaceholder(symbol->text())) {
        skipPlaceholder(symbol->text());
        return;
    }
    SaveTextNote(save.own(QString()), cutTo(symbol->text(), 80), save.left, save.top, symbol->right() - save.left,
                 symbol->bottom() - save.top, symbol->drawnFrom());
}

void ProcessPadSaveStore::saveDecision(const SymbolSave &save)
{
    // A decision is kept by its name; its text is its title.
    if (isPlaceholder(save.old) || isPlaceholder(save.name)) {
        skipPlaceholder(save.symbol->text());
        return;
    }
    SaveDecisionSymbol(save.own(QString()), save.old, save.name, save.left, save.top, save.symbol->drawnFrom());
}

void ProcessPadSaveStore::saveElement(const SymbolSave &save)
{
    const QString &cls = save.cls;
    const bool known = cls == ProcessClass::Document || cls == ProcessClass::Resource || cls == ProcessClass::Customer
                       || cls == ProcessClass::ISIT || isKpiClass(cls) || cls == ProcessClass::LaneOwner
                       || cls == ProcessClass::Store || cls == ProcessClass::Stakeholder
                       || cls == ProcessClass::Supplier;
    if (!known)
        return; // the department box, lane points and the pad's own marks
    const QString &name = save.name;
    if (isPlaceholder(name)) {
        skipPlaceholder(name);
        return;
    }
    // The record an element symbol was drawn from.
    static const QHash<QString, std::pair<const char *, const char *>> records = {
        {ProcessClass::Resource, {"resources", "res_desc"}},
        {ProcessClass::Customer, {"customer", "customer"}},
        {ProcessClass::ISIT, {"tblISIT", "Title"}},
        {ProcessClass::Store, {"tblStore", "storetitle"}},
        {ProcessClass::Stakeholder, {"stakeholder", "stakeholder_name"}},
        {ProcessClass::Supplier, {"departments", "dept_title"}},
    };
    const auto record = isKpiClass(cls) ? std::pair<const char *, const char *>{"kpis", "Name"}
                                        : records.value(cls, {nullptr, nullptr});
    // A twin of a symbol renamed in this walk was drawn from the record the rename carried.
    bool recordLive = save.carriedForTwin;
    if (record.first && !save.carriedForTwin
        && elementGoneSince(save.symbol, save.old, record.first, record.second, recordLive)) {
        m_unsaved.insert(save.symbol);
        return;
    }
    // The master record as drawn: found live just now.
    const Drawn masterRow = recordLive ? Drawn::fromFile(PadStoredPlace(), true, save.symbol)
                                       : Drawn::addedHere(true, save.symbol);
    const auto allocation = [&] {
        return QStringLiteral("%1's allocation of %2").arg(trimSpaces(session().strCurrentDept), name);
    };
    if (cls == ProcessClass::Document) {
        SaveDocumentSymbol(save.own(QString()), save.derived(QStringLiteral("the document list's %1").arg(name)), name,
                           save.left, save.top);
    } else if (cls == ProcessClass::Resource) {
        if (carried(save, RenameResource))
            SaveResourceSymbol(masterRow, save.derived(allocation()), name);
    } else if (cls == ProcessClass::Customer) {
        if (carried(save, RenameCustomer)) {
            SaveCustomerSymbol(masterRow, save.derived(allocation()), name);
            // Its row towards the Top Process holds the place of the symbol drawn from it; one drawn
            // from its row towards a process places that row alone.
            const std::optional<QString> ownRow = drawnOwnRow(save.symbol);
            if (!ownRow || *ownRow == drawnKey(top()))
                SaveProcessCustomer(save.own(drawnKey(top())), top(), name, save.left, save.top);
        }
    } else if (cls == ProcessClass::ISIT) {
        SaveISITSymbol(masterRow, name);
    } else if (isKpiClass(cls)) {
        if (carried(save, RenameKPI))
            SaveKPISymbol(masterRow, perspectiveOf(cls), name);
    } else if (cls == ProcessClass::LaneOwner) {
        if (!save.changed || !refusedRename(save, [&] { return RenameLaneOwner(top(), dept(), save.old, name); }))
            SaveLaneOwnerSymbol(save.own(drawnKey(dept())), name, save.top, save.left);
    } else if (cls == ProcessClass::Store) {
        // A renamed store does not redraw the pad.
        if (!save.changed || !refusedRename(save, [&] { return RenameStore(save.old, name); })) {
            SaveStoreSymbol(masterRow, name);
            SaveProcessStore(save.own(QString()), name, save.top, save.left);
        }
    } else if (cls == ProcessClass::Stakeholder) {
        SaveStakeholderSymbol(masterRow, name);
        SaveProcessStakeholder(save.own(QString()), name, save.top, save.left);
    } else if (cls == ProcessClass::Supplier) {
        // A renamed supplier is saved as a new one: neither its record nor its link was drawn.
        if (save.changed)
            SaveSupplier(Drawn::addedHere(true, save.symbol), Drawn::addedHere(true, save.symbol), name);
        else
            SaveSupplier(masterRow,
                         save.derived(
                             QStringLiteral("the link of %1 to %2").arg(name, trimSpaces(session().strCurrentDept))),
                         name);
    }
    // Placed since the drawing: a link row must hold the place, or the symbol is lost.
    if (isPlacedByLinks(cls) && !drawnOwnRow(save.symbol))
        m_placedByLinks.insert(save.symbol);
}

bool ProcessPadSaveStore::processGoneSince(const DiagramSymbol *symbol, const QString &old)
{
    // Drawn from a live process and still standing for it (named as drawn, or renamed from there).
    const QString drawn = storedName(symbol->drawnFrom());
    if (drawn.isEmpty() || !isSameKey(drawn, old))
        return false;
    // A rewrite the walk holds back only ever marks a row "E": the live row is read as stored.
    static const QString live = "SELECT EXISTS (SELECT 1 FROM process WHERE " + exactlyNamed("process_name")
                                + " AND NOT " + foundrow::kMarkedDeleted + ")";
    if (session().writableDatabase().scalar(live, {drawn}).toBool())
        return false;
    m_goneSince.insert(drawn);
    return true;
}

bool ProcessPadSaveStore::elementGoneSince(const DiagramSymbol *symbol, const QString &old, const char *table,
                                           const char *field, bool &live)
{
    const QString drawn = storedName(symbol->drawnFrom());
    if (drawn.isEmpty() || !isSameKey(drawn, old))
        return false;
    const std::optional<padrows::FoundRow> row = padrows::foundRow(session().writableDatabase(), table,
                                                                   {{field, drawn}});
    live = row && row->live;
    if (live)
        return false;
    m_goneSince.insert(drawn);
    return true;
}

padrows::Key ProcessPadSaveStore::placementKey(const QString &name) const
{
    return {{"parent_process", session().strParentProcess}, {"dept_title", dept()}, {"process_name", name}};
}

bool ProcessPadSaveStore::SaveProcessSymbol(const Drawn &placement, const QString &text, int left, int top,
                                            int printOrder)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QString name = storedName(text);
    const QString parentProcess = s.strParentProcess;
    const QString topName = trimSpaces(parentProcess);
    const QString dept = this->dept();
    const bool isTop = name == topName;

    // The placement on the department's model; the Top Process has none in its own model. A
    // placement marked deleted returns with the process drawn again, unless the pad drew it live:
    // then one another user took off the model since leaves the process alone. Its audit row
    // follows the process's.
    static const QStringList moved = {QStringLiteral("coord_x"), QStringLiteral("coord_y"), QStringLiteral("recstate")};
    static const QStringList newPlacement = {QStringLiteral("dept_title"),     QStringLiteral("process_name"),
                                             QStringLiteral("parent_process"), QStringLiteral("coord_x"),
                                             QStringLiteral("coord_y"),        QStringLiteral("recstate")};
    const auto savePlacement = [&] {
        return saveRow(placement, "dept_process", placementKey(name), {moved, {left, top, QStringLiteral("E")}},
                       newPlacement, {dept, name, parentProcess, left, top, QStringLiteral("A")});
    };
    std::optional<RowWrite> placed;
    if (!isTop && placement.isFromFile()) {
        placed = savePlacement();
        if (*placed == RowWrite::Left)
            return false;
    }

    // The common case: a live row of exactly that name is rewritten, filling in only what is still
    // open. Only the fields that change are set besides the state: each of them would rewrite
    // its indexes even when it kept its value.
    int rewritten = 0;
    qint64 liveRow = 0;
    QString sets = QStringLiteral("recstate = 'E'");
    QVariantList params;
    {
        static const QString sql = QStringLiteral("SELECT _rowid_, parent_process, dept_title, objective_name, "
                                                  "printorder FROM process WHERE _rowid_ = (SELECT min(_rowid_) FROM "
                                                  "process WHERE ")
                                   + exactlyNamed("process_name") + " AND NOT " + foundrow::kMarkedDeleted + ")";
        RawQuery live(db, sql);
        live.bindText(1, name);
        if (live.step()) {
            liveRow = live.integer(0);
            const auto open = [&](int c) { return !live.isNull(c) && live.bytes(c, true) == QByteArrayView("."); };
            const QVariant order = live.value(4);
            const bool noOrder = !order.isValid()
                                 || ((order.typeId() == QMetaType::Int || order.typeId() == QMetaType::LongLong
                                      || order.typeId() == QMetaType::Double)
                                     && order.toDouble() == 0);
            const auto set = [&](const char *field, const QVariant &value) {
                sets += QStringLiteral(", %1 = ?").arg(QLatin1String(field));
                params << value;
            };
            if (open(1) && !isTop)
                set("parent_process", parentProcess);
            if (open(2))
                set("dept_title", dept);
            if (open(3) && m_topIsObjective)
                set("objective_name", parentProcess);
            if (noOrder)
                set("printorder", printOrder);
        }
    }
    if (liveRow != 0) {
        if (params.isEmpty()) {
            // A re-mark alone goes with the others in one statement: it changes nothing the
            // statements here read.
            static const QStringList state = {QStringLiteral("recstate")};
            padrows::rewriteRow(db, "process", liveRow, state, {QStringLiteral("E")});
            rewritten = 1;
        } else {
            padrows::writeRows();
            params << liveRow;
            rewritten = db.exec(QStringLiteral("UPDATE process SET %1 WHERE _rowid_ = ?").arg(sets), params);
        }
    }
    if (rewritten > 0) {
        audit(QStringLiteral("Process"), name, QStringLiteral("Edit"));
    } else {
        padrows::writeRows();
        std::optional<ProcessRowState> row = processRow(db, name);
        bool restored = false;
        if (!row || row->recstate == QLatin1String("D")) {
            // A deleted process comes back only through the re-add question, never by a save.
            const ReAddResult check = CheckNewProcess(name);
            padrows::forgetRows();
            if (check == ReAddResult::Free) {
                const bool empty = !padrows::hasRows(db, "process");
                const QDateTime now = QDateTime::currentDateTime();
                db.exec("INSERT INTO process (process_name, objective_name, parent_process, dept_title, StartDate, "
                        "enddate, printorder, recstate) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')",
                        {name, m_topIsObjective ? QVariant(parentProcess) : QVariant(),
                         isTop ? QVariant(empty ? QStringLiteral("?") : QStringLiteral(".")) : QVariant(parentProcess),
                         empty ? QVariant() : QVariant(dept), empty ? QVariant() : QVariant(now),
                         empty ? QVariant() : QVariant(now), printOrder});
                audit(QStringLiteral("Process"), name, QStringLiteral("Add"));
                row.reset();
            } else if (check == ReAddResult::InUse || check == ReAddResult::Restored) {
                restored = check == ReAddResult::Restored;
                row = processRow(db, name);
                if (!row) {
                    // Held under a name that reads as this one ("PACK", "Ｐａｃｋ" for "Pack"): that
                    // record, on which the check left the process handle, is the one drawn.
                    RecordHandle &found = session().rsProcess;
                    if (!found.isOpen())
                        return false;
                    row = processRow(db, trimSpaces(found.text(QStringLiteral("process_name"))));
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
            if (trimSpaces(objective) == QLatin1String(".") && m_topIsObjective)
                objective = parentProcess;
            QVariant order = row->printOrder;
            if (order.isNull() || order.toDouble() == 0)
                order = printOrder;
            // A row the user just restored keeps its "A".
            db.exec("UPDATE process SET parent_process = ?, dept_title = ?, objective_name = ?, printorder = ?, "
                    "recstate = ? WHERE _rowid_ = ?",
                    {parent, owner, objective, order, restored ? QStringLiteral("A") : QStringLiteral("E"), row->rowId});
            audit(QStringLiteral("Process"), name, QStringLiteral("Edit"));
        }
    }

    if (isTop)
        return true;
    if (!placed)
        placed = savePlacement();
    if (*placed != RowWrite::Left)
        audit(QStringLiteral("Dept Process"), dept, name,
              *placed == RowWrite::Added ? QStringLiteral("Add") : QStringLiteral("Edit"));
    return true;
}

void ProcessPadSaveStore::MarkProcessDecomposed(const QString &name)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    padrows::writeRows();
    const std::optional<ProcessRowState> row = processRow(db, storedName(name));
    if (!row || row->recstate == QLatin1String("D"))
        return;
    QString owner = row->dept;
    if (trimSpaces(owner) == QLatin1String("."))
        owner = dept();
    // A row already marked keeps its own true value.
    db.exec("UPDATE process SET decomposed = CASE WHEN IFNULL(decomposed, 0) <> 0 THEN decomposed ELSE 1 END, "
            "dept_title = ? WHERE _rowid_ = ?",
            {owner, row->rowId});
    audit(QStringLiteral("Process"), trimSpaces(name), QStringLiteral("Edit"));
}

void ProcessPadSaveStore::SaveProcessLevel(const QString &level)
{
    // What the Level box shows is stored, but for its "Select", which stands for no level; no
    // audit row.
    const QString typed = trimSpaces(level);
    padrows::rewrite(session().writableDatabase(), "process", {{"process_name", top()}},
                     {QStringLiteral("processlevel")},
                     {typed == QLatin1String("Select") ? QVariant(QMetaType(QMetaType::QString)) : QVariant(typed)});
}

// What the link walk needs of a link's end, worked out once per symbol: a symbol has many links.
struct ProcessPadSaveStore::LinkEnd
{
    explicit LinkEnd(const DiagramSymbol *symbol)
        : symbol(symbol)
        , cls(symbol->className())
        , name(endName(symbol))
        , placeholder(isPlaceholder(name))
        , element(isElementClass(cls))
        , process(isProcessClass(cls))
        , kpi(isKpiClass(cls))
        , left(symbol->left())
        , top(symbol->top())
        , placeChanged(symbol->placeChanged())
        , drawnKey(zerv::drawnKey(ProcessPadSaveStore::storedName(symbol->userName())))
    {
    }

    const DiagramSymbol *symbol;
    QString cls;
    QString name; // as the link rows hold it
    bool placeholder;
    bool element;
    bool process;
    bool kpi;
    int left;
    int top;
    bool placeChanged;
    QString drawnKey; // the name it was drawn by, as drawn rows are sought
};

void ProcessPadSaveStore::SaveModelRelations(DiagramControl &pad)
{
    beginWalk();
    const auto walked = qScopeGuard([this] { m_walk.reset(); });
    const padrows::WalkRows rows(session().writableDatabase());
    std::unordered_map<const DiagramSymbol *, LinkEnd> ends;
    ends.reserve(size_t(pad.symbolCount()));
    const auto endOf = [&](DiagramSymbol *symbol) -> const LinkEnd & {
        auto it = ends.find(symbol);
        if (it == ends.end()) {
            clean(symbol);
            it = ends.emplace(symbol, LinkEnd(symbol)).first;
        }
        return it->second;
    };
    bool warn = false;
    for (DiagramLink *link : pad.links()) {
        DiagramSymbol *source = link->source();
        DiagramSymbol *destination = link->destination();
        if (!source || !destination || m_unsaved.contains(source) || m_unsaved.contains(destination))
            continue;
        const LinkEnd &from = endOf(source);
        const LinkEnd &to = endOf(destination);
        if (from.cls == ProcessClass::LaneStart && to.cls == ProcessClass::LaneEnd) {
            SaveSwimLane(Drawn::asDrawn(drawnRow(link, QString()), !from.placeChanged && !to.placeChanged, source, link),
                         storedName(source->userName()), source->top(), source->left(),
                         storedName(destination->userName()), destination->top(), destination->left());
            continue;
        }
        relationOfLink(link, from, to, warn);
    }
    padrows::writeRows();
    // What only link rows place and no link row of this save placed is not drawn again.
    QSet<QString> unplaced;
    for (const DiagramSymbol *symbol : std::as_const(m_placedByLinks)) {
        if (!m_placeKeptByLink.contains(symbol) && !m_unsaved.contains(symbol))
            unplaced.insert(trimSpaces(symbol->text()));
    }
    m_placedByLinks.clear();
    m_placeKeptByLink.clear();
    m_unsaved.clear();
    if (warn)
        Prompt::current().tell(kTitle,
                               QStringLiteral("You have tried to connect the top process symbol to another process "
                                              "model element.  These links WILL NOT be saved!"),
                               Prompt::Icon::Critical);
    tellLeftSinceDrawn();
    if (!unplaced.isEmpty())
        Prompt::current().tell(kTitle, QStringLiteral("No link to a process holds the place of %1, so it is not kept "
                                                      "on the model: link it to a process and save again.")
                                           .arg(listedTexts(unplaced)));
}

void ProcessPadSaveStore::tellLeftSinceDrawn()
{
    if (!m_goneSince.isEmpty())
        Prompt::current().tell(kTitle, goneSinceDrawnText(m_goneSince, QStringLiteral("process model")));
    if (!m_movedSince.isEmpty())
        Prompt::current().tell(kTitle, movedSinceDrawnText(m_movedSince, QStringLiteral("process model")));
    m_goneSince.clear();
    m_movedSince.clear();
    m_storedPlaces.clear();
}

QString ProcessPadSaveStore::linkName(const DiagramLink *link)
{
    if (link->className() == ProcessClass::SwimLane)
        return QStringLiteral("the swim lane ") + storedName(link->source()->userName());
    return QStringLiteral("the link from %1 to %2")
        .arg(trimSpaces(link->source()->text()), trimSpaces(link->destination()->text()));
}

QString ProcessPadSaveStore::goneName(const Drawn &drawn)
{
    if (!drawn.what().isEmpty())
        return drawn.what();
    return drawn.link() ? linkName(drawn.link()) : trimSpaces(drawn.symbol()->text());
}

QString ProcessPadSaveStore::movedName(const Drawn &drawn)
{
    if (drawn.link() && drawn.link()->className() == ProcessClass::SwimLane)
        return linkName(drawn.link());
    return trimSpaces(drawn.symbol()->text());
}

void ProcessPadSaveStore::relationOfLink(const DiagramLink *link, const LinkEnd &source, const LinkEnd &destination,
                                         bool &warn)
{
    const Drawn relation = relationDrawn(link);
    const QString &s = source.cls;
    const QString &d = destination.cls;
    // Links from the Top Process are refused (but for the department box's); links to it are kept
    // from the elements (their own link row, no relation row), left alone from stores, owned
    // processes and decisions, and refused from anything else.
    if (s == ProcessClass::TopProcess) {
        if (d != ProcessClass::Department)
            warn = true;
        return;
    }
    if (d == ProcessClass::TopProcess) {
        if (source.element && s != ProcessClass::Store) {
            if (!source.placeholder && !destination.placeholder)
                elementLink(link, source, destination);
        } else if (s != ProcessClass::Store && s != ProcessClass::OwnedProcess && s != ProcessClass::Decision
                   && s != ProcessClass::Department) {
            warn = true;
        }
        return;
    }
    if (source.placeholder || destination.placeholder)
        return; // an unnamed end: said by the symbol walk
    // An element's link holds the element first, whichever way it was drawn; a document first of all.
    if (s == ProcessClass::Document) {
        elementLink(link, source, destination);
        return;
    }
    if (d == ProcessClass::Document) {
        elementLink(link, destination, source);
        return;
    }
    if (source.element) {
        elementLink(link, source, destination);
        return;
    }
    if (destination.element) {
        elementLink(link, destination, source);
        return;
    }
    if (s == ProcessClass::Decision) {
        if (destination.process || d == ProcessClass::Decision)
            SaveProcessRelation(relation, source.name, destination.name);
        return;
    }
    if (destination.process || d == ProcessClass::Decision)
        SaveProcessRelation(relation, source.name, destination.name);
}

void ProcessPadSaveStore::elementLink(const DiagramLink *link, const LinkEnd &element, const LinkEnd &other)
{
    // A drawn link stands for the element's row towards the other end that the drawing read, if
    // it read one (a resource has one row in the model, whatever it serves; a document's register
    // row is kept on its link).
    const bool placeKept = !element.placeChanged;
    Drawn drawn = Drawn::addedHere(placeKept, element.symbol, link);
    if (link->isDrawnFromRow()) {
        if (element.cls != ProcessClass::Document)
            drawn = Drawn::asDrawn(drawnRow(element.symbol,
                                            element.cls == ProcessClass::Resource ? QString() : other.drawnKey),
                                   placeKept, element.symbol, link);
        else if (const std::optional<PadStoredPlace> row = drawnRow(link, QString()))
            drawn = Drawn::fromFile(*row, placeKept, element.symbol, link);
        else if (drawnDerived(link) == false)
            drawn = Drawn::absentWhenDrawn(element.symbol, link);
    }
    const QString &cls = element.cls;
    const QString &name = element.name;
    const QString &otherName = other.name;
    const int left = element.left;
    const int topEdge = element.top;
    const bool towardsTop = other.cls == ProcessClass::TopProcess;
    const bool towardsProcess = other.process || towardsTop;
    if (cls == ProcessClass::Document) {
        // Documents may be attached to anything on the model.
        SaveProcessDocument(drawn, otherName, name, left, topEdge);
    } else if (!towardsProcess) {
        return; // other element links are kept only towards a process
    } else if (element.kpi) {
        SaveProcessKPI(drawn, name, otherName, left, topEdge);
    } else if (cls == ProcessClass::Customer) {
        SaveProcessCustomer(drawn, otherName, name, left, topEdge);
    } else if (cls == ProcessClass::Supplier) {
        SaveProcessSupplier(drawn, otherName, name, left, topEdge);
    } else if (cls == ProcessClass::Resource) {
        SaveProcessResource(drawn, otherName, name, left, topEdge);
    } else if (cls == ProcessClass::ISIT) {
        SaveProcessIT(drawn, otherName, name, left, topEdge);
    }
    // Its place is kept by the row, or the row left is told.
    m_placeKeptByLink.insert(element.symbol);
    // Held element first, also where an older model holds it the other way round.
    if (towardsProcess && !towardsTop)
        saveRelation(relationDrawn(link), name, otherName, true);
}

void ProcessPadSaveStore::SaveProcessRelation(const Drawn &drawn, const QString &source, const QString &destination)
{
    saveRelation(drawn, source, destination, false);
}

void ProcessPadSaveStore::saveRelation(const Drawn &drawn, const QString &source, const QString &destination,
                                       bool eitherWay)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QString parent = trimSpaces(s.strParentProcess);
    const QString from = trimSpaces(source);
    const QString to = trimSpaces(destination);
    const padrows::Key asDrawn = {{"parent_process", parent}, {"dest_entity", to}, {"source_entity", from}};
    const padrows::Key reversed = {{"parent_process", parent}, {"dest_entity", from}, {"source_entity", to}};
    static const QStringList state = {QStringLiteral("recstate")};
    static const QVariantList edited = {QStringLiteral("E")};
    if (drawn.isFromFile()) {
        // The row the link was drawn from is re-marked while the model holds it live; one another
        // user removed or marked deleted since stays so, its details with it.
        const auto remark = [](qint64) { return padrows::CheckedEdit{{state, edited}, {}}; };
        if (!padrows::rewriteLive(db, "process_relations", asDrawn, remark)
            && !(eitherWay && padrows::rewriteLive(db, "process_relations", reversed, remark)))
            leftSinceDrawn(drawn);
        return;
    }
    if (padrows::rewriteFound(db, "process_relations", asDrawn, state, edited))
        return;
    if (eitherWay && padrows::rewriteFound(db, "process_relations", reversed, state, edited))
        return;
    padrows::insert(db, "process_relations",
                    {QStringLiteral("parent_process"), QStringLiteral("dept_title"), QStringLiteral("source_entity"),
                     QStringLiteral("dest_entity"), QStringLiteral("recstate")},
                    {s.strParentProcess, s.strCurrentDept, source, destination, QStringLiteral("A")});
    audit(QStringLiteral("Process Relation"), source, destination, QStringLiteral("Add"));
}

void ProcessPadSaveStore::DeleteSymbolRelations(const QString &topProcess, const QString &symbol)
{
    session().writableDatabase().exec("DELETE FROM process_relations WHERE "
                                          + trimmedKeyCondition("parent_process", "?1")
                                          + " AND (trim(source_entity) = ?2 OR trim(dest_entity) = ?2)",
                                      {trimSpaces(topProcess), trimSpaces(symbol)});
}

void ProcessPadSaveStore::OfferProcessOwnership()
{
    ModelSession &s = session();
    const QList<QVariantList> rows = s.writableDatabase()
                                         .rows(QStringLiteral("SELECT dept_title FROM process WHERE _rowid_ = %1")
                                                   .arg(foundrow::rowIdSql(QStringLiteral("process"),
                                                                           trimmedKeyCondition("process_name", "?1"))),
                                               {top()});
    if (rows.isEmpty())
        return;
    const QString owner = trimSpaces(rows.first().at(0).toString());
    // An owner with no value counts as the pad's department.
    if (owner.isEmpty() || owner == trimSpaces(s.strCurrentDept))
        return;
    if (Prompt::current().ask(QStringLiteral("Travonel"),
                              QStringLiteral("Do you want ") + trimSpaces(s.strCurrentDept)
                                  + QStringLiteral(" to take responsibility for ") + trimSpaces(s.strParentProcess)
                                  + QLatin1Char('?'),
                              Prompt::Icon::None))
        TakeProcessOwnership();
}

void ProcessPadSaveStore::TakeProcessOwnership()
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    const QString dept = trimSpaces(s.strCurrentDept);
    padrows::rewrite(db, "process", {{"process_name", top()}},
                     {QStringLiteral("dept_title"), QStringLiteral("recstate")}, {dept, QStringLiteral("E")});
    // The direct sub-processes: those without an owner take the department; a deleted one stays so.
    db.exec("UPDATE process SET dept_title = CASE WHEN trim(dept_title) = '.' THEN ?2 ELSE dept_title END, "
            "recstate = 'E' WHERE "
                + exactlyNamed("parent_process") + " AND NOT " + foundrow::kMarkedDeleted,
            {top(), dept});
    if (Settings::value(QStringLiteral("Objective"), QStringLiteral("TopLevelProcess"), QStringLiteral("False"))
        != QLatin1String("True"))
        return;
    // The Top Process becomes one of the department's objectives.
    if (!padrows::found(db, "dept_objective",
                        {{"dept_title", s.strCurrentDept}, {"objective_name", s.strParentProcess}}))
        padrows::insert(db, "dept_objective",
                        {QStringLiteral("dept_title"), QStringLiteral("objective_name"), QStringLiteral("recstate")},
                        {s.strCurrentDept, s.strParentProcess, QStringLiteral("A")});
    if (!padrows::found(db, "objectives", {{"objective_name", top()}}))
        padrows::insert(db, "objectives", {QStringLiteral("objective_name"), QStringLiteral("recstate")},
                        {top(), QStringLiteral("A")});
}

} // namespace zerv
