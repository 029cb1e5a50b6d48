/*
 * Applies the stored font, translation and currency settings to a window's controls, and remembers
 * where windows stood. ApplyScreenSettings() reads the settings once, then treats each control
 * according to its kind. Positions are stored in twips under a tag kept on the window itself, so
 * setFormTag() has to come before RestoreFormPosition() or SaveFormPosition(). Both of these work
 * on the same outer widget, so a saved position can be given straight back to move().
 */
#include "forms/screensettings.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/money.h"
#include "forms/translation.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace zerv {

namespace {

const char kTagProperty[] = "zervFormTag";

// The widget that moves: the MDI frame of a child window, else the top-level window.
QWidget *positionTarget(QWidget *window)
{
    // Moving the inner widget would only shift it within its MDI frame, so the frame is moved
    // instead.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window->window();
}

// The room the window is placed in, in pixels: its MDI area, else the screen.
QSize placementArea(QWidget *target)
{
    // MDI frames are positioned relative to the area's viewport, so that is the size to compare
    // with. The fixed size at the end serves only when no screen is known.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(target)) {
        if (QMdiArea *area = sub->mdiArea())
            return area->viewport()->size();
    }
    QScreen *screen = target->screen() ? target->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void setFamily(QWidget *w, const QString &family)
{
    // Starting from the control's own font keeps its size, weight and other attributes; only the
    // family changes.
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

void setFamilyAndSize(QWidget *w, const QString &family, int size)
{
    QFont f = w->font();
    f.setFamily(family);
    // A size of 0, which screenFontSize() returns for an unusable setting, leaves the current size
    // in place.
    if (size > 0)
        f.setPointSize(size);
    w->setFont(f);
}

void translateCaptionOf(QObject *control)
{
    QString caption;
    if (!controlCaption(control, &caption))
        return;
    const QString translated = TranslateCaption(caption);
    if (translated != caption)
        setControlCaption(control, translated);
}

bool parseNumber(const QString &text, long long *value)
{
    bool ok = false;
    const double d = trimSpaces(text).toDouble(&ok);
    // The 1e9 limit lets callers cast the result to int without overflow. On failure the value is
    // left untouched; halves round away from zero, so "12.5" gives 13.
    if (!ok || !std::isfinite(d) || std::abs(d) > 1e9)
        return false;
    *value = std::llround(d);
    return true;
}

} // namespace

int screenFontSize(const QString &setting)
{
    bool ok = false;
    const double d = trimSpaces(setting).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // In the default rounding mode nearbyint() takes halves to the even number: "10.5" gives 10
    // and "11.5" gives 12.
    const long long size = std::llround(std::nearbyint(d));
    if (size <= 0)
        return 0;
    // Results stay within 0 to 16: "16" is kept, while "17" falls back to 11 rather than being
    // capped at 16.
    return size > 16 ? 11 : int(size);
}

void ApplyScreenSettings(QWidget *window)
{
    if (!window)
        return;
    const QString family = Settings::value("ScreenFonts", "Font", "Tahoma");
    // The comparison is case-sensitive: only "True", with surrounding spaces allowed, turns on
    // translation of button, check box and label captions. Tab captions and grid headings go
    // through TranslateCaption() either way.
    const bool translate = trimSpaces(Settings::value("Registration", "UseLanguageExtension", "False")) == "True";
    const int size = screenFontSize(Settings::value("ScreenFonts", "FontSize", "11"));
    const QString symbol = currencySymbol();

    forEachControl(window, [&](QWidget *w) {
        // The static casts below rely on controlKind() reporting a kind only for widgets of the
        // matching class.
        switch (controlKind(w)) {
        case ControlKind::EnhancedButton:
        case ControlKind::CheckBox:
            if (translate)
                translateCaptionOf(w);
            break;
        case ControlKind::Label:
            setFamily(w, family);
            if (translate)
                translateCaptionOf(w);
            break;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::NumberBox:
            // A number box stands among the text boxes and reads in their font.
            setFamilyAndSize(w, family, size);
            break;
        case ControlKind::TabControl: {
            // The tab strip only: the pages keep their own fonts. Every caption shows whole: the
            // strip neither shortens nor scrolls its tabs, so the window makes room for them.
            auto *tabs = static_cast<QTabWidget *>(w);
            setFamilyAndSize(tabs->tabBar(), family, size);
            tabs->setElideMode(Qt::ElideNone);
            tabs->setUsesScrollButtons(false);
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, TranslateCaption(tabs->tabText(i)));
            break;
        }
        case ControlKind::Grid: {
            auto *grid = static_cast<Grid *>(w);
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setHeading(c, TranslateCaption(grid->heading(c)));
            break;
        }
        case ControlKind::CurrencyBox:
            static_cast<CurrencyBox *>(w)->setSymbol(symbol);
            break;
        case ControlKind::DateCombo: {
            auto *date = static_cast<DateCombo *>(w);
            setFamilyAndSize(date, family, size);
            date->resetRange();
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            // The date is fixed when this runs; a window left open past midnight is not updated
            // from here.
            date->setDefaultDate(QDate::currentDate());
            break;
        }
        case ControlKind::CommandButton3D:
        case ControlKind::Other:
            break;
        }
    });
}

void setFormTag(QWidget *window, const QString &tag)
{
    if (window)
        window->setProperty(kTagProperty, tag);
}

QString formTag(const QWidget *window)
{
    // An untagged window yields an empty string, which saving and restoring both take to mean that
    // there is no stored position.
    return window ? window->property(kTagProperty).toString() : QString();
}

void RestoreFormPosition(QWidget *window)
{
    if (!window)
        return;
    QWidget *target = positionTarget(window);
    const QString tag = formTag(window);
    const QString value = tag.isEmpty() ? QString() : trimSpaces(Settings::positionValue(tag));
    if (value.isEmpty()) {
        // With no tag or nothing stored, the window goes near the top left corner; centring is
        // kept for stored values that cannot be used.
        target->move(twipsToPixels(10), twipsToPixels(10));
        return;
    }
    const QSize area = placementArea(target);
    const QStringList parts = value.split(',');
    long long left = 0;
    long long top = 0;
    long long width = 0;
    // Four parts are required, but only the first three are parsed, and the width serves just as a
    // check: the size is never restored. "300,450,6000,4200" moves the window to 300,450, while
    // "300,450,6000" is centred. Testing the count first keeps at() within the list.
    const bool readable = parts.size() >= 4 && parseNumber(parts.at(0), &left) && parseNumber(parts.at(1), &top)
                          && parseNumber(parts.at(2), &width);
    // Guards against a position saved on a larger screen or area: where the room is 12000 twips
    // wide, a stored left of 12001 is centred instead.
    if (readable && pixelsToTwips(area.width()) >= left && pixelsToTwips(area.height()) >= top) {
        target->move(twipsToPixels(int(left)), twipsToPixels(int(top)));
        return;
    }
    // Centre: (room - window) / 2, in twips, the half truncated toward zero.
    const int leftTwips = (pixelsToTwips(area.width()) - pixelsToTwips(target->width())) / 2;
    // With 9000 twips of room and a window 4001 high, 4999 / 2 gives 2499. A window taller than
    // the room gets a negative top, so it overhangs equally above and below.
    const int topTwips = (pixelsToTwips(area.height()) - pixelsToTwips(target->height())) / 2;
    target->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
}

void SaveFormPosition(QWidget *window)
{
    if (!window)
        return;
    const QString tag = formTag(window);
    if (tag.isEmpty())
        return;
    const QWidget *target = positionTarget(window);
    // The order left, top, width, height is the one RestoreFormPosition() reads, and all four must
    // be written for the value to be accepted there.
    const QString value = QStringList{QString::number(pixelsToTwips(target->x())),
                                      QString::number(pixelsToTwips(target->y())),
                                      QString::number(pixelsToTwips(target->width())),
                                      QString::number(pixelsToTwips(target->height()))}
                              .join(',');
    Settings::setPositionValue(tag, value);
}

} // namespace zerv
