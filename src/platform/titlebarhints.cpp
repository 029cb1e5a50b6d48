/*
 * Asks an X11 window manager for a title bar without minimise and maximise buttons, through the
 * Motif hints and, under Openbox, the window type as well. askTitleBarWithoutMinMax keeps the
 * request in properties of the widget and gives it one TitleBarWatch. At each show event the watch
 * reads the stored choice and calls applyToX11Window, which merges the result of titleBarHints
 * into what the window already carries. Without ZERV_HAVE_XCB, or on another platform, the request
 * is stored but nothing is sent.
 */
#include "platform/titlebarhints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef ZERV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace zerv {

MotifHints titleBarHints(bool closeButton, bool resizable)
{
    MotifHints hints;
    // Both flags are set so that the two lists below count; what they leave out is not offered. A
    // close button without resizing gives functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26;
    // resizing makes them 38 and 30.
    hints.flags = MotifHints::FunctionsFlag | MotifHints::DecorationsFlag;
    hints.functions = MotifHints::FunctionMove;
    hints.decorations = MotifHints::DecorBorder | MotifHints::DecorTitle | MotifHints::DecorMenu;
    if (closeButton)
        hints.functions |= MotifHints::FunctionClose;
    if (resizable) {
        hints.functions |= MotifHints::FunctionResize;
        hints.decorations |= MotifHints::DecorResizeHandle;
    }
    return hints;
}

namespace {

#ifdef ZERV_HAVE_XCB

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // Waits for the server's answer, one round trip per name. The 0 has the atom made where it
    // does not exist yet, and a failed request comes back as a null reply, read as no atom.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
                                                           xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)),
                                                                           name),
                                                           nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The text property of a window, empty when it has none.
QByteArray textProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts units of four bytes, so at most 1024 bytes of the text are read.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
                                                             xcb_get_property(connection, 0, window, property, type, 0,
                                                                              256),
                                                             nullptr);
    QByteArray text;
    if (reply && reply->format == 8)
        text = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    std::free(reply);
    return text;
}

// The name of the running window manager, as it announces itself (EWMH).
QByteArray windowManagerName(xcb_connection_t *connection, xcb_window_t root)
{
    // The root window's property holds the id of a small window that carries the name, hence two
    // lookups.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
                                                             xcb_get_property(connection, 0, root,
                                                                              internAtom(connection,
                                                                                         "_NET_SUPPORTING_WM_CHECK"),
                                                                              XCB_ATOM_WINDOW, 0, 1),
                                                             nullptr);
    xcb_window_t check = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        check = *static_cast<xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    if (check == XCB_WINDOW_NONE)
        return {};
    return textProperty(connection, check, internAtom(connection, "_NET_WM_NAME"),
                        internAtom(connection, "UTF8_STRING"));
}

void applyToX11Window(QWidget *window, bool resizable)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const MotifHints hints = titleBarHints(window->windowFlags() & Qt::WindowCloseButtonHint, resizable);
    // Keeps the input mode and status that the toolkit may have set.
    const xcb_atom_t motif = internAtom(connection, "_MOTIF_WM_HINTS");
    // In order: flags, functions, decorations, input mode, status. They stay zero when the window
    // has no such property or a shorter one.
    quint32 values[5] = {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
                                                             xcb_get_property(connection, 0, id, motif, motif, 0, 5),
                                                             nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof values))
        std::memcpy(values, xcb_get_property_value(reply), sizeof values);
    std::free(reply);
    // Only the two flag bits set here are replaced: old flags of 4 become 7, so a stored input
    // mode still counts.
    values[0] = hints.flags | (values[0] & ~(MotifHints::FunctionsFlag | MotifHints::DecorationsFlag));
    values[1] = hints.functions;
    values[2] = hints.decorations;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, values);

    // Openbox draws every title bar button whatever the Motif hints say; it leaves out minimise and
    // maximise only on a window it takes for a torn-off toolbar. The window stays a dialog to any
    // window manager that knows no such type. Read when the window is mapped, so set before.
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen && windowManagerName(connection, screen->root) == "Openbox") {
        const xcb_atom_t types[] = {internAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                    internAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, internAtom(connection, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 2, types);
    }
    // xcb queues requests in its own buffer; this sends the changes now instead of at some later
    // flush.
    xcb_flush(connection);
}

#endif

const char kResizableProperty[] = "zervTitleBarResizable";
const char kWatchedProperty[] = "zervTitleBarWatched";

// Sets the hints as the window is shown: after the toolkit has written its own, before the window
// manager maps the window.
class TitleBarWatch : public QObject
{
public:
    explicit TitleBarWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // The window is also the parent, so the watch is deleted with it and m_window stays valid
        // while events arrive.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Asked at each show, since a widget can be moved into another window or out of it between
        // two shows.
        if (watched == m_window && event->type() == QEvent::Show && m_window->isWindow()
            && QGuiApplication::platformName() == QLatin1String("xcb")) {
#ifdef ZERV_HAVE_XCB
            applyToX11Window(m_window, m_window->property(kResizableProperty).toBool());
#endif
        }
        // The event is only observed: true would keep it from the widget.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void askTitleBarWithoutMinMax(QWidget *window, bool resizable)
{
    if (!window)
        return;
    // Stored before the check below, so that a repeated call still changes the choice; a window
    // already on screen takes it at its next show.
    window->setProperty(kResizableProperty, resizable);
    if (window->property(kWatchedProperty).toBool())
        return;
    // Keeps a later call from adding a second watch, which would send the same hints twice.
    window->setProperty(kWatchedProperty, true);
    new TitleBarWatch(window);
}

bool asksTitleBarWithoutMinMax(const QWidget *window)
{
    // Tells that the request was made, not that a window manager follows it.
    return window && window->property(kWatchedProperty).toBool();
}

Qt::WindowFlags closeOnlyWindowFlags(Qt::WindowType type)
{
    // The close button flag here is also the one applyToX11Window reads to offer the close
    // function.
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

} // namespace zerv
