#pragma once

#include "model/cascaderesult.h"
#include "pads/processmodel/processpadsave.h"
#include "pads/processmodel/processpadsaverows.h"
#include "pads/processmodel/processpadstore.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zerv {

class DiagramLink;
class DiagramSymbol;

// The walks that write the process pad into the model: every kind of symbol with its master row
// and its place on the model, the Top Process's decomposed mark and level, the links between
// processes, decisions and the elements (the element's own link row and a process_relations row),
// the lanes, and the ownership offer. Runs inside the pad's save transaction on the department
// and Top Process of session(); any failure throws and the caller rolls the save back. Never
// shows a window: questions and messages go through the prompt interface.
//
// Names are trimmed and cut once to ProcessNameLength before they are sought or stored, so a
// second save meets the rows of the first. Keys are sought as padrows seeks them: trimmed, and read
// as a reader reads them. Symbols still showing their placeholder text are not saved; the user is
// told once per save.
//
// Another running copy is another user. A symbol or link the pad drew from the model writes its
// rows only while the model still holds them live: one another user removed or marked deleted
// since is left as the file holds it, never added again as a bare row, and a drawn record gone
// since leaves the symbol and its links unsaved. A moved symbol's place is written only over the
// place the pad drew; another user's place is kept. Both are told once per save, after the links.
class ProcessPadSaveStore : public ProcessPadSaveWalks
{
public:
    bool SaveModelSymbols(DiagramControl &pad, const QString &level) override;
    void SaveModelRelations(DiagramControl &pad) override;
    // Asks the pad's department whether it takes over a Top Process another department owns.
    void OfferProcessOwnership() override;
    void TakeProcessOwnership();

    // The caption the audit rows name; the pad's own by default.
    void setCaption(const QString &caption) { m_caption = caption; }

    // What a row the save writes stands for, chosen by name at each write: a write is checked
    // against the file unless the row is one this user added, so that none falls into an
    // unchecked write by a field left out.
    class Drawn
    {
    public:
        // A row the drawing read live from the file, at the place it held: written only while the
        // model still holds it live (else it is left and told), and its place only while it holds
        // the place drawn (else the rest is written and the place told). placeKept: the symbol
        // whose place the row holds was not moved since the pad drew or saved it, so an edit keeps
        // the place the row holds, which another user may have set.
        static Drawn fromFile(const PadStoredPlace &place, bool placeKept, const DiagramSymbol *symbol,
                              const DiagramLink *link = nullptr);
        // A row the drawing looked for where the model held none live: none is added, nor one
        // marked deleted written again.
        static Drawn absentWhenDrawn(const DiagramSymbol *symbol, const DiagramLink *link = nullptr);
        // A row this user added since the drawing: added where the model holds none, else the row
        // it holds is met again.
        static Drawn addedHere(bool placeKept, const DiagramSymbol *symbol, const DiagramLink *link = nullptr);
        // The row the drawing read for the symbol or link, if it read one live: fromFile, else
        // addedHere.
        static Drawn asDrawn(const std::optional<PadStoredPlace> &row, bool placeKept, const DiagramSymbol *symbol,
                             const DiagramLink *link = nullptr);
        // A row derived from the element (what tells it), as the drawing found it: live, not there
        // (false), or not looked for (none: the element is new).
        static Drawn derived(std::optional<bool> drawnLive, const DiagramSymbol *symbol, const QString &what);

        bool isFromFile() const { return m_kind == Kind::FromFile; }
        bool isAbsentWhenDrawn() const { return m_kind == Kind::AbsentWhenDrawn; }
        // The place the drawing read: only of a row from the file.
        const PadStoredPlace &place() const { return m_place; }
        bool placeKept() const { return m_placeKept; }
        // The same row with its place kept (another user's place stands).
        Drawn keepingPlace() const;
        // What is told when the row is left (names are made only then): the symbol and the link
        // being saved, or what a row derived from the symbol is.
        const DiagramSymbol *symbol() const { return m_symbol; }
        const DiagramLink *link() const { return m_link; }
        const QString &what() const { return m_what; }

    private:
        enum class Kind { FromFile, AbsentWhenDrawn, AddedHere };
        Drawn(Kind kind, bool placeKept, const DiagramSymbol *symbol, const DiagramLink *link)
            : m_kind(kind)
            , m_placeKept(placeKept)
            , m_symbol(symbol)
            , m_link(link)
        {
        }

        Kind m_kind;
        PadStoredPlace m_place;
        bool m_placeKept;
        const DiagramSymbol *m_symbol;
        const DiagramLink *m_link;
        QString m_what;
    };

    // Processes (the name as stored, see storedName).
    // Adds or rewrites the process of a symbol and its placement on the department's model.
    // Answers false when the process was left alone (a deleted row kept).
    bool SaveProcessSymbol(const Drawn &placement, const QString &name, int left, int top, int printOrder);
    void MarkProcessDecomposed(const QString &name);
    // The Level box's placeholder stores no level.
    void SaveProcessLevel(const QString &level);

    // Element symbols: the master row when the name is new (a row marked "D" stays so), the
    // pad department's allocation of it, and the element's place on the model where the kind
    // has one. record: the master row as drawn; derived: the allocation (the structure link of
    // a supplier, the document list's row of a document) as drawn.
    void SaveKPISymbol(const Drawn &record, const QString &perspective, const QString &name);
    void SaveCustomerSymbol(const Drawn &record, const Drawn &derived, const QString &name);
    void SaveSupplier(const Drawn &record, const Drawn &derived, const QString &name);
    void SaveResourceSymbol(const Drawn &record, const Drawn &derived, const QString &name);
    void SaveISITSymbol(const Drawn &record, const QString &title);
    void SaveStakeholderSymbol(const Drawn &record, const QString &name);
    void SaveProcessStakeholder(const Drawn &drawn, const QString &name, int top, int left);
    void SaveStoreSymbol(const Drawn &record, const QString &name);
    void SaveProcessStore(const Drawn &drawn, const QString &name, int top, int left);
    // drawnTitle: the title the symbol was drawn with; one it still shows is not written again.
    void SaveDecisionSymbol(const Drawn &drawn, const QString &name, const QString &title, int left, int top,
                            const QString &drawnTitle = QString());
    void SaveDocumentSymbol(const Drawn &drawn, const Drawn &derived, const QString &name, int left, int top);
    void SaveLaneOwnerSymbol(const Drawn &drawn, const QString &name, int top, int left);
    // A note is found by its stored text (the one it was drawn with), else by its text. A drawn note
    // whose row another user changed or removed since is not added again: it is told once per save.
    void SaveTextNote(const Drawn &drawn, const QString &text, int left, int top, int width, int height,
                      const QString &storedText = QString());

    // Element links towards a process of the model (documents: towards anything), with the
    // element symbol's place. A row met again is rewritten "E", also one marked "D" where this
    // user drew it since the drawing.
    void SaveProcessKPI(const Drawn &drawn, const QString &kpi, const QString &process, int left, int top);
    void SaveProcessCustomer(const Drawn &drawn, const QString &process, const QString &customer, int left, int top);
    void SaveProcessSupplier(const Drawn &drawn, const QString &process, const QString &supplier, int left, int top);
    void SaveProcessResource(const Drawn &drawn, const QString &process, const QString &resource, int left, int top);
    void SaveProcessIT(const Drawn &drawn, const QString &process, const QString &title, int left, int top);
    void SaveProcessDocument(const Drawn &drawn, const QString &linkedTo, const QString &document, int left, int top);
    void SaveSwimLane(const Drawn &drawn, const QString &start, int startTop, int startLeft, const QString &end,
                      int endTop, int endLeft);

    // Finds (marks "E") or adds ("A") the row of one link of the current model.
    void SaveProcessRelation(const Drawn &drawn, const QString &source, const QString &destination);
    // Removes the current model's rows that name the symbol.
    static void DeleteSymbolRelations(const QString &topProcess, const QString &symbol);

    // Whether the walk met a placeholder it did not save (said once per save).
    bool skippedPlaceholders() const { return !m_skipped.isEmpty(); }
    // The names of the symbols the walk passed over for standing left of the pad's edge (said
    // once per save); their links are not saved either.
    QStringList offEdge() const { return m_offEdge.values(); }
    // Whether the symbol walk writes symbols of its kind.
    static bool savedByWalk(const DiagramSymbol *symbol);

    // Names are cut once, before they are sought or stored.
    static constexpr qsizetype ProcessNameLength = 200;
    static QString storedName(const QString &text);

private:
    // Settings a walk reads once; a saver called on its own reads them each time.
    struct WalkSettings
    {
        bool auditing = false;
        bool assumeProcessKPI = false;
    };
    void beginWalk();
    void audit(const QString &type, const QString &key, const QString &operation) const;
    // The key of two names, made only when the audit trail is kept.
    void audit(const QString &type, const QString &first, const QString &second, const QString &operation) const;
    bool assumeProcessKPI() const;
    QString caption() const;
    QString dept() const;
    QString top() const;
    // One symbol's save, in steps: a name that cannot be seen refused, then the save of its kind.
    struct SymbolSave;
    void saveSymbol(DiagramSymbol *symbol, int &printOrder, bool &renamed);
    bool refusedInvisible(const SymbolSave &save);
    // Runs a rename cascade; answers whether it refused the rename (the symbol is then not saved).
    bool refusedRename(const SymbolSave &save, const std::function<CascadeResult()> &cascade);
    // Carries a changed name into the model through the cascade; false when it was refused.
    bool carried(const SymbolSave &save, CascadeResult (*cascade)(const QString &, const QString &));
    void saveProcess(const SymbolSave &save, int printOrder);
    void saveTopProcess(const SymbolSave &save, int printOrder);
    void saveNote(const SymbolSave &save);
    void saveDecision(const SymbolSave &save);
    void saveElement(const SymbolSave &save);
    // An element drawn once per process it serves and renamed on one of its symbols: the others,
    // left as drawn, take the new name too, as they stand for the same record.
    static void renameTwins(DiagramControl &pad);
    // A process symbol drawn from a live process (named `old` on the pad) that another user
    // renamed, deleted or removed since: told once per save, and the symbol and its links are
    // not saved.
    bool processGoneSince(const DiagramSymbol *symbol, const QString &old);
    struct LinkEnd;
    void relationOfLink(const DiagramLink *link, const LinkEnd &source, const LinkEnd &destination, bool &warn);
    void tellLeftSinceDrawn();
    void elementLink(const DiagramLink *link, const LinkEnd &element, const LinkEnd &other);
    // eitherWay: a row holding the two ends the other way round is the same link.
    void saveRelation(const Drawn &drawn, const QString &source, const QString &destination, bool eitherWay);
    void skipPlaceholder(const QString &text);
    // An element symbol drawn from a live record (named `old` on the pad, the record in
    // table.field) that another user deleted or removed since: told, and neither it nor its links
    // are saved. Else sets live when it found the record live.
    bool elementGoneSince(const DiagramSymbol *symbol, const QString &old, const char *table, const char *field,
                          bool &live);
    padrows::Key placementKey(const QString &name) const;
    // The fields and values an edit of a row writes: without those of the place where the
    // symbol stands where the model held it.
    static std::pair<QStringList, QVariantList> placeEdit(const Drawn &drawn, const QStringList &fields,
                                                          const QVariantList &values);
    enum class RowWrite { Added, Rewritten, Left };
    // Writes a link or placement row: the edit (its place fields kept where drawn.placeKept) on
    // the row the key finds, else the new row.
    RowWrite saveRow(const Drawn &drawn, const char *table, const padrows::Key &key,
                     const std::pair<QStringList, QVariantList> &edit, const QStringList &newFields,
                     const QVariantList &newValues);
    // Adds a master or derived row where the key finds none; a row it finds, in any state, stays
    // as it is but for the live edit (none: nothing), written on a live row only.
    RowWrite addRow(const Drawn &drawn, const char *table, const padrows::Key &key, const QStringList &newFields,
                    const QVariantList &newValues, const padrows::Edit &liveEdit = {});
    // The drawn row has gone since (removed or marked deleted): told.
    void leftSinceDrawn(const Drawn &drawn);
    // Whether the row still holds the drawn place in the place fields the edit writes (one this
    // save placed already counts as drawn).
    // expected: the place fields as the row holds them, which the checked write expects, where
    // this save did not place the row already.
    bool placeAsDrawn(const Drawn &drawn, const char *table, const padrows::Key &key, qint64 rowId,
                      const QStringList &fields, padrows::Expected &expected);
    // The places the file held for one table's rows of the model before this save placed them,
    // read together when a moved symbol first needs one, and the rows this save placed since.
    struct StoredPlaces
    {
        const char *table;
        QString scope;
        QStringList fields;
        QHash<qint64, std::array<QVariant, 4>> rows; // as stored
        QSet<qint64> placed;
    };
    StoredPlaces &storedPlaces(const char *table, const padrows::Key &key, const QStringList &fields);
    // A new supplier department under the pad's department.
    void addSupplier(const QString &name, const QString &parent);

    QString m_caption;
    QSet<QString> m_skipped;
    QSet<QString> m_offEdge;
    QSet<QString> m_invisible;  // names typed with characters that cannot be seen
    QSet<QString> m_goneSince;  // drawn rows another user changed or removed, as told
    QSet<QString> m_movedSince; // drawn symbols another user moved
    static QString linkName(const DiagramLink *link);
    static QString goneName(const Drawn &drawn);
    static QString movedName(const Drawn &drawn);
    std::vector<StoredPlaces> m_storedPlaces;
    // Symbols whose rename the model refused: neither they nor their links are saved.
    QSet<const DiagramSymbol *> m_unsaved;
    // The renames this walk made (true) or was refused, by class and old name: the new name and
    // whether it was made. A twin of the symbol renamed follows it without asking again.
    QHash<QString, std::pair<QString, bool>> m_carried;
    // Symbols placed since the drawing whose place only their link rows keep, and those a link
    // row of this save was written for (or left and told): one of the first without the second
    // is named, as it would not be drawn again.
    QSet<const DiagramSymbol *> m_placedByLinks;
    QSet<const DiagramSymbol *> m_placeKeptByLink;
    bool m_topIsObjective = false;
    std::optional<WalkSettings> m_walk;
};

} // namespace zerv
