#pragma once

#include "organisation/departmentstore.h"

#include <QList>
#include <QString>
#include <QToolButton>
#include <QVariant>

class QCheckBox;
class QDoubleSpinBox;

namespace zerv {

class RecordHandle;

// A colour chooser: a swatch button that opens the colour dialog. It may hold no colour (the
// chart's default), which it shows as "Default".
class ColourChooser : public QToolButton
{
    Q_OBJECT
public:
    explicit ColourChooser(QWidget *parent = nullptr);

    bool hasColour() const { return m_hasColour; }
    // 0x00BBGGRR, as the model stores colours.
    qint32 colour() const { return m_colour; }
    void setColour(qint32 colour);
    void clearColour();
    // Whether the user chose a colour since the last setColour/clearColour.
    bool changed() const { return m_changed; }

    static QColor toColor(qint32 colour);
    static qint32 fromColor(const QColor &color);

signals:
    void colourChosen(qint32 colour);

private:
    void choose();
    void paintSwatch();

    qint32 m_colour = 0;
    bool m_hasColour = false;
    bool m_changed = false;
};

// The boxes of a department window and the columns they show. Showing puts each column into its
// box (a Null column as the box's placeholder); values() hands back what to save: every box
// except one that still shows the placeholder of a Null column, which keeps its Null.
class DeptFieldSet
{
public:
    // How a check box shows its column.
    enum class Check {
        OnlyOne,      // checked when the value is 1; Null unchecked
        AnyButFalse,  // unchecked when the value is false or 0; Null checked
    };

    // A line edit, MemoBox or combo box; trimmed: shown without blanks around it.
    void addText(QWidget *box, const QString &column, const QString &nullText, bool trimmed = false);
    void addCheck(QCheckBox *box, const QString &column, Check rule);
    void addNumber(QDoubleSpinBox *box, const QString &column);
    // A chooser shows a stored colour above 0; 0, less or Null leave it as it is.
    void addColour(ColourChooser *box, const QString &column);

    // Shows the current row of the handle. Throws DbError when there is none.
    void show(const RecordHandle &rs);
    DeptValues values() const;

private:
    enum class Kind { Text, CheckBox, Number, Colour };
    struct Field
    {
        Field(Kind kind, QWidget *box, const QString &column) : kind(kind), box(box), column(column) {}
        Kind kind;
        QWidget *box;
        QString column;
        QString nullText;
        bool trimmed = false;
        Check rule = Check::OnlyOne;
        bool shownNull = false;
        QVariant shown;
    };
    QVariant current(const Field &f) const;

    QList<Field> m_fields;
};

} // namespace zerv
