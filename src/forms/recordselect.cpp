#include "forms/recordselect.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/focusframe.h"
#include "platform/readerkeys.h"
#include "platform/storedtext.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "platform/titlebarhints.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zerv {

namespace {

// The tests a row must pass to be listed.
enum Admit : unsigned {
    Named = 1,       // the listed field has a value
    NotDot = 2,      // ... and trimmed is not "."
    NotQuestion = 4, // ... and trimmed is not "?"
    Live = 8,        // trimmed recstate has a value and is not "D"
    Supplier = 16,   // trimmed layer_desc is "Supplier"
};

// Where a handle that stood on no row is left after the fill.
enum class After { SeekKey, SeekKeyElseFirst, First };

enum class Walk { Plain, Kpis, Process2, Member, Resources2 };

struct KindDef
{
    const char *kind;
    RecordHandle ModelHandles::*handle;
    const char *index;
    const char *field;
    unsigned admit;
    int rowsNeeded;
    After after;
    Walk walk;
};

constexpr unsigned NDL = Named | NotDot | Live;

const KindDef kKinds[] = {
    {"departments", &ModelHandles::rsDepartments, "title", "dept_title", NDL, 1, After::SeekKeyElseFirst, Walk::Plain},
    {"document", &ModelHandles::rsDocumentList, "documentname", "DocumentName", NDL, 1, After::SeekKeyElseFirst,
     Walk::Plain},
    {"isit", &ModelHandles::rsISIT, "title", "Title", NDL, 1, After::SeekKeyElseFirst, Walk::Plain},
    {"kpis", &ModelHandles::rsKPIs, "name", "Name", NDL, 1, After::SeekKey, Walk::Kpis},
    {"kpis2", &ModelHandles::rsKPIs, "name", "Name", NDL, 1, After::SeekKey, Walk::Plain},
    {"objectivetype", &ModelHandles::rsObjectiveType, "objectivetype", "objectivetype", Named, 1, After::SeekKey,
     Walk::Plain},
    {"org_layer", &ModelHandles::rsOrgLayers, "layer_title", "layer_title", Named, 1, After::SeekKey, Walk::Plain},
    {"Member", &ModelHandles::rsMember, "surname_forename", "surname", NDL, 1, After::SeekKey, Walk::Member},
    {"resources", &ModelHandles::rsResources, "description", "res_desc", Named | Live, 1, After::SeekKey, Walk::Plain},
    {"resources2", &ModelHandles::rsDeptResource, "dept_title", "res_desc", 0, 1, After::First, Walk::Resources2},
    {"res_type", &ModelHandles::rsResType, "res_type", "res_type", Named, 1, After::SeekKey, Walk::Plain},
    {"technique", &ModelHandles::rsTechniques, "technique", "technique", Named, 1, After::SeekKey, Walk::Plain},
    {"supplier", &ModelHandles::rsDepartments, "title", "dept_title", NDL | Supplier, 1, After::SeekKeyElseFirst,
     Walk::Plain},
    {"series", &ModelHandles::rsSeries, "series_name", "series_name", Named, 1, After::SeekKey, Walk::Plain},
    {"Store", &ModelHandles::rsStore, "storetitle", "storetitle", NDL, 1, After::SeekKeyElseFirst, Walk::Plain},
    {"objective", &ModelHandles::rsObjectives, "objective_name", "objective_name", NDL, 1, After::SeekKey, Walk::Plain},
    {"process", &ModelHandles::rsProcess, "process_name", "process_name", NDL, 1, After::First, Walk::Plain},
    {"process2", &ModelHandles::rsProcess, "process_name", "process_name", NotDot | Live, 1, After::First,
     Walk::Process2},
    {"process3", &ModelHandles::rsProcess, "process_name", "process_name", NDL, 1, After::First, Walk::Plain},
    {"process_type", &ModelHandles::rsProcessType, "process_type", "process_type", Named, 1, After::First, Walk::Plain},
    {"stakeholder", &ModelHandles::rsStakeholder, "stakeholder_name", "stakeholder_name", Named | Live, 1, After::First,
     Walk::Plain},
    {"customer", &ModelHandles::rsCustomer, "customer", "customer", Named | Live, 1, After::SeekKey, Walk::Plain},
    {"committee", &ModelHandles::rsCommittee, "committee_title", "committee_title", Named | NotQuestion | Live, 1,
     After::SeekKey, Walk::Plain},
    {"Analysis", &ModelHandles::rsAnalysisGroup, "analysisgroup", "AnalysisGroup", Named | NotQuestion, 1,
     After::SeekKey, Walk::Plain},
    {"committeeroles", &ModelHandles::rsCommitteeRole, "role", "Role", Named | NotQuestion, 2, After::SeekKey,
     Walk::Plain},
    {"Budget", &ModelHandles::rsBudgetCode, "budgetcodetitle", "budgetcodetitle", Named | NotQuestion, 2,
     After::SeekKey, Walk::Plain},
};

const KindDef *findKind(const QString &kind)
{
    for (const KindDef &def : kKinds) {
        if (kind == QLatin1String(def.kind))
            return &def;
    }
    return nullptr;
}

// The kind whose table a choice is sought in: "resources2" lists from dept_resource but is
// chosen in resources.
const KindDef *choiceKind(const QString &kind)
{
    return kind == QLatin1String("resources2") ? findKind("resources") : findKind(kind);
}

// Whether the handle's table holds at least `rows` rows; the count stops there.
bool holdsRows(const RecordHandle &h, int rows)
{
    Database *db = h.isOpen() ? h.database() : nullptr;
    if (!db)
        throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
    return db->scalar(
                 QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(quoted(h.tableName())).arg(rows))
               .toInt()
           >= rows;
}

// A field with no value fails every test; texts compare exactly.
bool hasValue(const QVariant &v)
{
    return v.isValid() && !v.isNull();
}

QVariantList indexKeys(const RecordHandle &h, const QString &indexName)
{
    QVariantList keys;
    if (const IndexDef *index = h.table()->index(indexName)) {
        for (const QString &column : index->columns)
            keys.append(h.value(column));
    }
    return keys;
}

// Where a handle stood before the fill walked it.
class HandlePlace
{
public:
    explicit HandlePlace(RecordHandle &h)
        : m_handle(h)
    {
        m_index = h.index();
        m_onRow = h.hasCurrentRow();
        m_row = m_onRow ? h.rowId() : 0;
    }

    // Puts the handle back; false when it stood on no row (or its row has gone).
    bool restore()
    {
        m_handle.setIndex(m_index);
        return m_onRow && m_handle.goToRow(m_row);
    }

private:
    RecordHandle &m_handle;
    QString m_index;
    bool m_onRow = false;
    qint64 m_row = 0;
};

// The texts a KPI's stored perspective may hold for the key word: the word itself and the titles
// of the perspectives that have it (kpis.quadrant holds the title).
QStringList perspectiveTexts(const RecordHandle &h, const QString &keyWord)
{
    QStringList texts{keyWord};
    if (keyWord.isEmpty() || !h.database())
        return texts;
    for (const QVariantList &row :
         h.database()->rows(QStringLiteral(
                                "SELECT trim(quadrant_name) FROM zervquads WHERE trim(tnname) = ? COLLATE NOCASE "
                                "AND quadrant_name IS NOT NULL"),
                            {keyWord}))
        texts.append(row.at(0).toString());
    return texts;
}

// The columns a kind's list reads, after the row key: the listed field, what admits a row and the
// choice index's keys; each once.
class ListColumns
{
public:
    int add(const QString &field)
    {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
                return i + 1;
        }
        m_fields.append(field);
        return int(m_fields.size());
    }
    QString selectList() const
    {
        QStringList quotedFields{QStringLiteral("_rowid_")};
        for (const QString &f : m_fields)
            quotedFields.append(quoted(f));
        return quotedFields.join(QLatin1String(", "));
    }

private:
    QStringList m_fields;
};

// The rows whose record state keeps them off a list of live rows: none, or "D" (blanks cut).
QSet<qint64> rowsNotLive(Database &db, const QString &table)
{
    QSet<qint64> rows;
    const QString state = quoted(QStringLiteral("recstate"));
    // Each part a search of the state's index: most rows are live.
    const QString select = QStringLiteral("SELECT _rowid_ FROM %1 WHERE ").arg(quoted(table));
    RawQuery q(db, select + state + QStringLiteral(" IS NULL UNION ALL ") + select
                       + keyRange(state, QStringLiteral("?1"))
                       + QStringLiteral(" AND trim(%1) = ?1 UNION ALL ").arg(state) + select + blankFirstRange(state)
                       + QStringLiteral(" AND trim(%1) = ?1").arg(state));
    q.bindUtf8(1, "D");
    while (q.step())
        rows.insert(q.integer(0));
    return rows;
}

// The common list: the rows named by the index's one field, live ones only or all. Read off the
// index alone (the field and the row key), the rows that are not live found apart through the
// state's index; each entry's key is its text.
bool listNamedRows(PickerEntries &entries, const RecordHandle &h, const KindDef &def, unsigned admit, bool &oneLineEach)
{
    const TableDef *table = h.table();
    const IndexDef *index = table ? table->index(QString::fromLatin1(def.index)) : nullptr;
    const FieldDef *field = table ? table->field(QString::fromLatin1(def.field)) : nullptr;
    Database *db = h.database();
    if (!index || !field || !db || !field->isText() || index->columns.size() != 1
        || index->columns.first().compare(field->name, Qt::CaseInsensitive) != 0
        || (admit & ~(Named | NotDot | NotQuestion | Live)) != 0 || !(admit & Named))
        return false;
    const QSet<qint64> notLive = admit & Live ? rowsNotLive(*db, table->name) : QSet<qint64>();
    RawQuery q(*db, QStringLiteral("SELECT _rowid_, %1 FROM %2 ORDER BY %3")
                        .arg(quoted(field->name), quoted(table->name), h.walkOrder(QString::fromLatin1(def.index))));
    entries.reserve(entries.size()
                    + db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table->name))).toLongLong());
    while (q.step()) {
        const bool text = q.isText(1);
        if (!text && q.isNull(1))
            continue;
        // Only a name of one character, or one with blanks around it, can be "." or "?" trimmed.
        const QByteArrayView name = q.bytes(1);
        if (name.size() <= 1 || name.front() == ' ' || name.back() == ' ') {
            const QByteArrayView trimmed = q.bytes(1, true);
            if (((admit & NotDot) && trimmed == QByteArrayView("."))
                || ((admit & NotQuestion) && trimmed == QByteArrayView("?")))
                continue;
        }
        const qint64 row = q.integer(0);
        if (notLive.contains(row))
            continue;
        oneLineEach = oneLineEach && !breaksLine(name);
        entries.append(text ? QString::fromUtf8(name) : q.textOrNull(1), row);
    }
    return true;
}

// Lists the kind's rows in the order of its index, read straight off the file: only the columns the
// list shows, admits a row by and chooses it by. The handle is not moved. Tests on the stored text
// as the handle's values would be tested: a field with no value fails every test, texts compare
// exactly.
void listRows(PickerEntries &entries, const RecordHandle &h, const KindDef &def, const QString &key, bool &oneLineEach)
{
    const TableDef *table = h.table();
    const IndexDef *index = table ? table->index(QString::fromLatin1(def.index)) : nullptr;
    Database *db = h.database();
    if (!index || !db)
        throw DbError(QStringLiteral("The list cannot be read."));
    const bool kpis = def.walk == Walk::Kpis;
    const bool member = def.walk == Walk::Member;
    const bool process2 = def.walk == Walk::Process2;
    const unsigned admit = kpis ? (key.isEmpty() ? Named | Live : NDL) : member ? NDL : def.admit;
    if (!member && !process2 && (!kpis || key.isEmpty()) && listNamedRows(entries, h, def, admit, oneLineEach))
        return;

    ListColumns columns;
    const int text = columns.add(QString::fromLatin1(def.field));
    const int state = admit & Live ? columns.add(QStringLiteral("recstate")) : -1;
    const int layer = admit & Supplier ? columns.add(QStringLiteral("layer_desc")) : -1;
    const int quadrant = kpis && !key.isEmpty() ? columns.add(QStringLiteral("quadrant")) : -1;
    const int title = member ? columns.add(QStringLiteral("Title")) : -1;
    const int forename = member ? columns.add(QStringLiteral("forename")) : -1;
    const int decomposed = process2 ? columns.add(QStringLiteral("decomposed")) : -1;
    QList<std::pair<int, const FieldDef *>> keys;
    for (const QString &c : index->columns)
        keys.append({columns.add(c), table->field(c)});
    const QStringList perspective = kpis && !key.isEmpty() ? perspectiveTexts(h, key) : QStringList();

    RawQuery q(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(columns.selectList(), quoted(table->name), h.walkOrder(QString::fromLatin1(def.index))));
    const auto trimmedIs = [&q](int c, QByteArrayView word) { return !q.isNull(c) && q.bytes(c, true) == word; };
    PickerEntries later; // process2: the processes not decomposed, after the others
    while (q.step()) {
        if ((admit & (Named | NotDot | NotQuestion)) && q.isNull(text))
            continue;
        if (((admit & NotDot) && trimmedIs(text, ".")) || ((admit & NotQuestion) && trimmedIs(text, "?")))
            continue;
        if ((admit & Live) && (q.isNull(state) || trimmedIs(state, "D")))
            continue;
        if ((admit & Supplier) && !trimmedIs(layer, "Supplier"))
            continue;
        if (quadrant > 0
            && (q.isNull(quadrant) || !perspective.contains(trimSpaces(q.textOrNull(quadrant)), Qt::CaseInsensitive)))
            continue;
        if (member && (q.isNull(title) || q.isNull(forename)))
            continue;
        PickerEntries *into = &entries;
        if (process2) {
            if (q.isNull(decomposed))
                continue;
            if (q.value(decomposed).toInt() == 0)
                into = &later;
        }
        const QString shown = member ? q.textOrNull(text) + ' ' + trimSpaces(q.textOrNull(title)) + ' '
                                           + trimSpaces(q.textOrNull(forename))
                                     : q.textOrNull(text);
        QVariantList keyValues;
        for (const auto &[c, field] : keys)
            keyValues.append(field ? valueFromStorage(*field, q.value(c)) : q.value(c));
        oneLineEach = oneLineEach && !shown.contains(u'\n') && !shown.contains(QChar::LineSeparator);
        into->append(shown, keyValues, q.integer(0));
    }
    entries.append(later);
}

// Lists the resources of the key's department from dept_resource; false when it has none there.
bool walkDeptResources(PickerEntries &entries, RecordHandle &h, const QString &key)
{
    if (h.recordCount() < 1)
        return false;
    h.setIndex("dept_title");
    h.moveFirst();
    h.seek("=", key);
    if (h.noMatch())
        return false;
    while (!h.eof() && trimSpaces(h.value("dept_title").toString()) == key) {
        const QVariant resource = h.value("res_desc");
        if (hasValue(resource))
            entries.append(resource.toString(), {resource}, 0);
        h.moveNext();
    }
    return true;
}

void leaveAsKindSays(RecordHandle &h, const KindDef &def, const QString &key)
{
    if (def.after == After::First) {
        h.moveFirst();
        return;
    }
    if (def.walk == Walk::Member)
        h.setIndex("memberid");
    h.moveFirst();
    h.seek("=", key);
    if (h.noMatch() && def.after == After::SeekKeyElseFirst)
        h.moveFirst();
}

} // namespace

RecordPicker::RecordPicker()
    : m_handles(session())
{
}

RecordPicker::RecordPicker(ModelHandles &handles)
    : m_handles(handles)
{
}

void RecordPicker::SetData(const QString &FileName, const QString &FileKey)
{
    m_kind = trimSpaces(FileName);
    m_key = trimSpaces(FileKey);
}

bool RecordPicker::isKind(const QString &kind)
{
    return findKind(kind) != nullptr;
}

QStringList RecordPicker::kinds()
{
    QStringList result;
    for (const KindDef &def : kKinds)
        result.append(QString::fromLatin1(def.kind));
    return result;
}

void PickerEntries::append(const QString &text, qint64 row)
{
    m_texts.append(text);
    m_rows.append(row);
    if (!m_keys.isEmpty())
        m_keys.append(QVariantList{});
}

void PickerEntries::append(const QString &text, const QVariantList &keys, qint64 row)
{
    // Keys are kept from the first entry whose key is not its text.
    if (m_keys.isEmpty() && keys != QVariantList{text})
        m_keys.resize(m_texts.size());
    m_texts.append(text);
    m_rows.append(row);
    if (!m_keys.isEmpty())
        m_keys.append(keys);
}

void PickerEntries::append(const PickerEntries &more)
{
    for (qsizetype i = 0; i < more.size(); ++i)
        append(more.m_texts.at(i), more.keys(i), more.m_rows.at(i));
}

void PickerEntries::reserve(qsizetype size)
{
    m_texts.reserve(size);
    m_rows.reserve(size);
}

void PickerEntries::clear()
{
    m_texts.clear();
    m_rows.clear();
    m_keys.clear();
}

QVariantList PickerEntries::keys(qsizetype i) const
{
    return i < m_keys.size() && !m_keys.at(i).isEmpty() ? m_keys.at(i) : QVariantList{m_texts.at(i)};
}

void RecordPicker::FillRecordList()
{
    m_entries.clear();
    m_chosen = -1;
    m_oneLineEach = true;
    const KindDef *def = findKind(m_kind);
    if (!def)
        return;

    // Walks one handle and puts it back where it stood, also when the walk fails part-way.
    auto walkAndRestore = [](RecordHandle &h, const std::function<void()> &walk,
                             const std::function<void()> &leaveOnNoRow) {
        HandlePlace place(h);
        bool failed = false;
        try {
            walk();
        } catch (const DbError &) {
            failed = true;
        }
        if (!place.restore())
            leaveOnNoRow();
        return !failed;
    };

    try {
        if (def->walk == Walk::Resources2) {
            RecordHandle &deptResource = m_handles.*(def->handle);
            bool listed = false;
            if (deptResource.recordCount() >= def->rowsNeeded) {
                const bool ok = walkAndRestore(
                    deptResource, [&] { listed = walkDeptResources(m_entries, deptResource, m_key); },
                    [&] { deptResource.moveFirst(); });
                if (!ok || listed) {
                    m_oneLineEach = std::none_of(texts().cbegin(), texts().cend(), [](const QString &t) {
                        return t.contains(u'\n') || t.contains(QChar::LineSeparator);
                    });
                    return;
                }
            }
            def = findKind("resources");
        }
        RecordHandle &h = m_handles.*(def->handle);
        if (!holdsRows(h, def->rowsNeeded))
            return;
        walkAndRestore(
            h, [&] { listRows(m_entries, h, *def, m_key, m_oneLineEach); }, [&] { leaveAsKindSays(h, *def, m_key); });
    } catch (const DbError &) {
        // A failing handle ends the fill quietly; the window opens with what was listed.
    }
}

RecordHandle *RecordPicker::choiceHandle() const
{
    const KindDef *def = choiceKind(m_kind);
    return def ? &(m_handles.*(def->handle)) : nullptr;
}

bool RecordPicker::choose(int row)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    const KindDef *def = choiceKind(m_kind);
    RecordHandle *h = def ? &(m_handles.*(def->handle)) : nullptr;
    if (h && h->recordCount() > 0) {
        h->setIndex(def->index);
        const QVariantList keys = m_entries.keys(row);
        const qint64 entryRow = m_entries.row(row);
        // The entry's own row first: a key can be held by more than one row (a member's name, a
        // title also held by a deleted row), and the list showed this one.
        const bool onEntryRow = entryRow != 0 && h->goToRow(entryRow) && indexKeys(*h, def->index) == keys;
        if (!onEntryRow) {
            h->moveFirst();
            h->seek("=", keys);
            if (h->noMatch())
                h->moveFirst();
        }
    }
    m_chosen = row;
    return true;
}

QString RecordPicker::GetData() const
{
    return hasChoice() ? texts().at(m_chosen) : QString();
}

int RecordPicker::findEntry(const QStringList &entries, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

frmRecordSelect::frmRecordSelect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmRecordSelect");
    setWindowTitle("The Travonel, Record Search");
    setFixedBorder(this);
    askTitleBarWithoutMinMax(this, true); // a sizable border
    resize(5160 / 15, 3540 / 15);

    listfrmRecordSelect = new QListWidget(this);
    listfrmRecordSelect->setObjectName("listfrmRecordSelect");
    listfrmRecordSelect->setSelectionMode(QAbstractItemView::SingleSelection);
    listfrmRecordSelect->setToolTip("Double click, or use cursor keys and <Enter> to select data");
    QPalette listPalette = listfrmRecordSelect->palette();
    listPalette.setColor(QPalette::Text, QColor(0, 0, 128));
    listfrmRecordSelect->setPalette(listPalette);
    QFont listFont = listfrmRecordSelect->font();
    listFont.setBold(true);
    listfrmRecordSelect->setFont(listFont);

    Label1 = new QLabel("Search for:", this);
    Label1->setObjectName("Label1");
    Label1->setAutoFillBackground(true);
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    Label1->setPalette(labelPalette);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setToolTip("Enter search text here");
    QPalette searchPalette = txtSearch->palette();
    searchPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    txtSearch->setPalette(searchPalette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(listfrmRecordSelect, 1);
    layout->addWidget(Label1);
    layout->addWidget(txtSearch);

    listfrmRecordSelect->installEventFilter(this);
    keepFocusFrame(listfrmRecordSelect);
    txtSearch->installEventFilter(this);
    connect(listfrmRecordSelect, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { makeChoice(listfrmRecordSelect->row(item), false); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { AutoFind(txtSearch, listfrmRecordSelect); });
    txtSearch->setFocus();
}

void frmRecordSelect::SetData(const QString &FileName, const QString &FileKey)
{
    m_picker.SetData(FileName, FileKey);
}

void frmRecordSelect::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ApplyScreenSettings(this);
    QFont listFont = listfrmRecordSelect->font();
    listFont.setBold(true);
    listfrmRecordSelect->setFont(listFont);
    m_picker.FillRecordList();
    fillList(listfrmRecordSelect, m_picker.texts(), m_picker.oneLineEach());
    listfrmRecordSelect->setCurrentRow(-1);
    listfrmRecordSelect->clearSelection();
}

void frmRecordSelect::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        Load();
        // Never shorter than its controls: the search box keeps its whole height at the foot.
        resize(size().expandedTo(minimumSizeHint()));
        // Centred on the screen; no position is kept.
        if (QScreen *screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
    QDialog::showEvent(event);
}

bool frmRecordSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == listfrmRecordSelect) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool selected = !listfrmRecordSelect->selectedItems().isEmpty();
            makeChoice(selected ? listfrmRecordSelect->currentRow() : -1, true);
            return true;
        }
        // Any other key that types a character closes the picker without a choice; cursor and
        // paging keys only move the selection.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            reject();
            return true;
        }
    } else if (watched == txtSearch && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Enter in the search box chooses the entry the search found.
        const int found = foundEntry();
        if (found >= 0)
            makeChoice(found, true);
        return true;
    } else if (watched == txtSearch && key->key() == Qt::Key_Down && listfrmRecordSelect->count() > 0) {
        listfrmRecordSelect->setFocus();
        if (listfrmRecordSelect->currentRow() < 0)
            listfrmRecordSelect->setCurrentRow(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecordSelect::makeChoice(int row, bool byEnter)
{
    try {
        if (m_picker.choose(row))
            accept();
        else
            reject();
    } catch (const DbError &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, this);
        if (byEnter)
            reject();
    }
}

int frmRecordSelect::foundEntry() const
{
    QStringList entries;
    for (int i = 0; i < listfrmRecordSelect->count(); ++i)
        entries.append(listfrmRecordSelect->item(i)->text());
    return RecordPicker::findEntry(entries, txtSearch->text());
}

void frmRecordSelect::AutoFind(QLineEdit *txtBox, QListWidget *LstBox)
{
    const QString text = txtBox->text();
    QStringList entries;
    for (int i = 0; i < LstBox->count(); ++i)
        entries.append(LstBox->item(i)->text());
    const int found = text.isEmpty() ? -1 : RecordPicker::findEntry(entries, text);
    if (text.isEmpty()) {
        LstBox->scrollToTop();
        LstBox->clearSelection();
        return;
    }
    if (found >= 0)
        LstBox->scrollToItem(LstBox->item(found), QAbstractItemView::PositionAtTop);
    else
        LstBox->clearSelection();
}

QString frmRecordSelect::chooseRecord(const QString &kind, const QString &key, QWidget *parent)
{
    frmRecordSelect picker(parent);
    picker.SetData(kind, key);
    picker.exec();
    return picker.GetData();
}

} // namespace zerv
