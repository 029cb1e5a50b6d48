/*
 * Works out which command buttons a window shows and enables in each of its modes. The object name
 * is sorted into a row, row and mode and write permission are turned into a state without touching
 * a widget, and that state is then applied to the window's buttons. The named mode functions at
 * the end only choose the mode.
 */
#include "forms/buttonmodes.h"

#include "forms/controls.h"
#include "model/modelsession.h"

#include <QSet>

namespace zerv {

namespace {

enum class Row { Quit, Finish, Record, Navigation, Tool, Url, ViewMovie, Escape, Other };

// The match is exact and case-sensitive, so "cmdsave" is no Finish button and ends up in Other.
Row rowOf(const QString &name)
{
    static const QSet<QString> finish = {"cmdSave", "cmdCancel", "cmdRecalculate"};
    static const QSet<QString> record = {"cmdAdd", "cmdEdit", "cmdDelete"};
    static const QSet<QString> navigation = {"cmdTop", "cmdPrevious", "cmdNext", "cmdBottom", "cmdLocate"};
    static const QSet<QString> tools = {"cmdReport",  "cmdPrint",    "cmdPrint2",    "cmdPrintChart", "cmdUtility",
                                        "cmdExpand",  "cmdDocument", "cmdDocuments", "cmdMap",        "cmdGantt",
                                        "cmdGannt",   "cmdEMail",    "cmdModel",     "cmdImage",      "cmdZerv",
                                        "cmdPlanned", "cmdActual",   "cmdDashboard"};
    if (name == "cmdQuit")
        return Row::Quit;
    if (finish.contains(name))
        return Row::Finish;
    if (record.contains(name))
        return Row::Record;
    if (navigation.contains(name))
        return Row::Navigation;
    if (tools.contains(name))
        return Row::Tool;
    if (name == "cmdURL")
        return Row::Url;
    if (name == "cmdViewMovie")
        return Row::ViewMovie;
    if (name == "cmdEscape")
        return Row::Escape;
    return Row::Other;
}

constexpr ButtonState kOffered{true, true, true};
constexpr ButtonState kWithdrawn{false, false, true};
// Used for cmdEscape outside Edit: the button stays enabled while out of sight.
constexpr ButtonState kEnabledHidden{true, false, true};

} // namespace

ButtonState buttonState(const QString &name, ButtonMode mode, bool editAllowed)
{
    const bool edit = mode == ButtonMode::Edit;
    const bool lookup = mode == ButtonMode::LookupBrowse;
    switch (rowOf(name)) {
    case Row::Quit:
        return kOffered;
    case Row::Finish:
        return edit ? kOffered : kWithdrawn;
    case Row::Record:
        // The one row that depends on editAllowed: its buttons are offered outside Edit, and then
        // only when the model may be changed.
        return edit ? kWithdrawn : (editAllowed ? kOffered : kWithdrawn);
    case Row::Navigation:
    case Row::Tool:
        return edit ? kWithdrawn : kOffered;
    case Row::Url:
        // The link button shows, but its Enabled stays as the window left it; the first false is
        // not applied because changesEnabled is false.
        if (lookup)
            return ButtonState{false, true, false};
        return edit ? kWithdrawn : kOffered;
    case Row::ViewMovie:
        return kWithdrawn;
    case Row::Escape:
        return edit ? kWithdrawn : kEnabledHidden;
    case Row::Other:
        // An unlisted name is offered in Browse alone: "cmdFoo" shows there and is withdrawn in
        // Edit and LookupBrowse.
        return edit || lookup ? kWithdrawn : kOffered;
    }
    return kWithdrawn;
}

void setButtonMode(QWidget *window, ButtonMode mode)
{
    forEachControl(window, [mode](QWidget *w) {
        const ControlKind kind = controlKind(w);
        if (kind != ControlKind::EnhancedButton && kind != ControlKind::CommandButton3D)
            return;
        // Writability is read at each call, so a change in the session reaches the Record buttons
        // with the next mode call.
        const ButtonState state = buttonState(w->objectName(), mode, session().isWritable());
        if (state.changesEnabled)
            w->setEnabled(state.enabled);
        w->setVisible(state.visible);
    });
}

void SetEditMode(QWidget *window)
{
    setButtonMode(window, ButtonMode::Edit);
}

void SetBrowseMode(QWidget *window)
{
    setButtonMode(window, ButtonMode::Browse);
}

void SetLookupBrowseMode(QWidget *window)
{
    setButtonMode(window, ButtonMode::LookupBrowse);
}

} // namespace zerv
