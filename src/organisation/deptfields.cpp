/*
 * Turns department columns into editable boxes and back into the values to save, with a swatch
 * button for the columns that hold a colour. A window first pairs each box with its column through
 * the add methods, then show() fills the boxes from a row, and values() reads them again. The two
 * halves share what show() leaves in each field: whether the column was Null and what its box read
 * straight afterwards. So show() must run before values() for an untouched Null to be recognised.
 */
#include "organisation/deptfields.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPixmap>

namespace zerv {

ColourChooser::ColourChooser(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMinimumWidth(120);
    connect(this, &QToolButton::clicked, this, &ColourChooser::choose);
    paintSwatch();
}

// Red sits in the lowest byte, so 33023 (0x0080FF) gives red 255, green 128, blue 0. The value is
// made unsigned first so that the shifts bring in no sign bits.
QColor ColourChooser::toColor(qint32 colour)
{
    const quint32 c = quint32(colour);
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

qint32 ColourChooser::fromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

// Setting a colour from code counts as a fresh start: the changed mark is cleared and colourChosen
// is not emitted, which happens only in choose().
void ColourChooser::setColour(qint32 colour)
{
    m_colour = colour;
    m_hasColour = true;
    m_changed = false;
    paintSwatch();
}

void ColourChooser::clearColour()
{
    m_colour = 0;
    m_hasColour = false;
    m_changed = false;
    paintSwatch();
}

// A cancelled dialog hands back an invalid colour, and then the old colour, the changed mark and
// the listeners are all left alone. With no colour held the dialog starts at white.
void ColourChooser::choose()
{
    const QColor chosen = QColorDialog::getColor(m_hasColour ? toColor(m_colour) : QColor(Qt::white), this);
    if (!chosen.isValid())
        return;
    m_colour = fromColor(chosen);
    m_hasColour = true;
    m_changed = true;
    paintSwatch();
    emit colourChosen(m_colour);
}

void ColourChooser::paintSwatch()
{
    QPixmap swatch(24, 16);
    swatch.fill(m_hasColour ? toColor(m_colour) : QColor(Qt::transparent));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    // An outline drawn with this pen covers one pixel more than the width and height given, so 23
    // by 15 lands on the edge of the 24 by 16 swatch.
    p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    p.end();
    setIcon(QIcon(swatch));
    setText(m_hasColour ? toColor(m_colour).name() : QStringLiteral("Default"));
}

void DeptFieldSet::addText(QWidget *box, const QString &column, const QString &nullText, bool trimmed)
{
    Field f{Kind::Text, box, column};
    f.nullText = nullText;
    f.trimmed = trimmed;
    m_fields.append(f);
}

void DeptFieldSet::addCheck(QCheckBox *box, const QString &column, Check rule)
{
    Field f{Kind::CheckBox, box, column};
    f.rule = rule;
    m_fields.append(f);
}

void DeptFieldSet::addNumber(QDoubleSpinBox *box, const QString &column)
{
    m_fields.append(Field{Kind::Number, box, column});
}

void DeptFieldSet::addColour(ColourChooser *box, const QString &column)
{
    m_fields.append(Field{Kind::Colour, box, column});
}

// The casts rely on the add methods, which pair each kind with the matching box type. A chooser
// without a colour answers an invalid QVariant, which values() takes as nothing to save.
QVariant DeptFieldSet::current(const Field &f) const
{
    switch (f.kind) {
    case Kind::Text:
        return controlText(f.box);
    case Kind::CheckBox:
        return static_cast<QCheckBox *>(f.box)->isChecked();
    case Kind::Number:
        return static_cast<QDoubleSpinBox *>(f.box)->value();
    case Kind::Colour: {
        auto *c = static_cast<ColourChooser *>(f.box);
        return c->hasColour() ? QVariant(c->colour()) : QVariant();
    }
    }
    return {};
}

void DeptFieldSet::show(const RecordHandle &rs)
{
    for (Field &f : m_fields) {
        const QVariant value = rs.value(f.column);
        f.shownNull = !value.isValid() || value.isNull();
        switch (f.kind) {
        case Kind::Text: {
            QString text = f.shownNull ? f.nullText : value.toString();
            // Only stored text is trimmed; the placeholder goes into the box exactly as it was
            // given.
            if (f.trimmed && !f.shownNull)
                text = trimSpaces(text);
            setControlText(f.box, text);
            break;
        }
        case Kind::CheckBox: {
            bool checked = false;
            // The two rules part on Null and on numbers other than 0 and 1: a stored -1 is
            // unchecked under OnlyOne and checked under AnyButFalse.
            if (f.rule == Check::OnlyOne)
                checked = !f.shownNull && value.toDouble() == 1;
            else
                checked = f.shownNull || value.toDouble() != 0;
            static_cast<QCheckBox *>(f.box)->setChecked(checked);
            break;
        }
        case Kind::Number:
            static_cast<QDoubleSpinBox *>(f.box)->setValue(f.shownNull ? 0 : value.toDouble());
            break;
        case Kind::Colour: {
            auto *c = static_cast<ColourChooser *>(f.box);
            if (!f.shownNull && value.toLongLong() > 0)
                c->setColour(qint32(value.toLongLong()));
            else
                c->clearColour();
            break;
        }
        }
        // Read back from the box rather than kept from the column, because a box may alter what it
        // is given, as a spin box rounds and limits its value. values() then compares like with
        // like.
        f.shown = current(f);
    }
}

// A Null number shows as 0: left at 0 it is skipped, changed to 5 it is returned. A column that
// held a value is returned even when unchanged, except a colour the chooser does not hold.
DeptValues DeptFieldSet::values() const
{
    DeptValues out;
    for (const Field &f : m_fields) {
        const QVariant now = current(f);
        if (f.kind == Kind::Colour) {
            // No colour chosen: the stored one (or the chart's default) stays.
            if (now.isValid())
                out.append({f.column, now});
            continue;
        }
        // A placeholder shown for a Null column and left as it was keeps the Null.
        if (f.shownNull && now == f.shown)
            continue;
        out.append({f.column, now});
    }
    return out;
}

} // namespace zerv
