#pragma once

#include "platform/diagram/diagrampalette.h"
#include "platform/diagram/diagramtypes.h"

#include <QGraphicsItem>
#include <QList>
#include <QPixmap>
#include <QStaticText>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

namespace zerv {

class DiagramControl;
class DiagramLink;

// A symbol (entity) of the diagram control. Symbols are made by DiagramControl::addSymbol and
// belong to the control; a symbol removed from the chart stays readable until control returns to
// the event loop.
class DiagramSymbol : public QGraphicsItem
{
public:
    enum { Type = UserType + 701 };
    int type() const override { return Type; }

    QString className() const { return m_className; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    qint32 userId() const { return m_userId; }
    QString userName() const { return m_userName; } // the user string given at the add
    // Replaces the user string (a pad that saved a rename keeps the new name there).
    void setUserName(const QString &userName);

    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_left + m_width; }
    int bottom() const { return m_top + m_height; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QRect bounds() const { return QRect(m_left, m_top, m_width, m_height); }
    void setGeometry(int left, int top, int width, int height);
    void moveTo(int left, int top) { setGeometry(left, top, m_width, m_height); }

    // Where the model held the symbol when a pad drew it from there, or when the pad last saved
    // it. A pad's save writes the place of a symbol that stands elsewhere now (moved, resized, or
    // added since): one the user left alone keeps what another user may have stored meanwhile.
    void markPlaceStored()
    {
        m_storedPlace = bounds();
        m_placeStored = true;
    }
    bool placeChanged() const { return !m_placeStored || m_storedPlace != bounds(); }
    // Where the place last marked stored begins, when there is one: a save writes a moved symbol's
    // place only while the model still holds this one, and keeps another user's place otherwise.
    std::optional<QPoint> storedTopLeft() const
    {
        return m_placeStored ? std::optional<QPoint>(m_storedPlace.topLeft()) : std::nullopt;
    }
    // The name of the row the symbol stands for, as the model held it when a pad drew it from
    // there or last saved it; empty for a symbol added since. A pad's save checks that row: one
    // another user renamed or removed meanwhile is reported, never written again as new.
    void markDrawnFrom(const QString &name) { m_drawnFrom = name; }
    QString drawnFrom() const { return m_drawnFrom; }
    // The key of that row, where a pad keeps it (0: none): two symbols of one record may stand for
    // two rows, each written to its own.
    void markDrawnRow(qint64 row) { m_drawnRow = row; }
    qint64 drawnRow() const { return m_drawnRow; }
    // What else the pad keeps of that row for its save's check (the place it held, say): read for
    // every symbol of a save, so kept here rather than as item data.
    void markDrawnFields(const QVariant &fields) { m_drawnFields = fields; }
    const QVariant &drawnFields() const { return m_drawnFields; }
    // Its texts without a copy, for walks over every symbol.
    const QString &classNameRef() const { return m_className; }
    const QString &textRef() const { return m_text; }
    const QString &userNameRef() const { return m_userName; }
    // Its place in the control's list of symbols, which a walk may index a table by.
    qsizetype slot() const { return m_slot; }
    // Asks the processor for what a walk over thousands of symbols reads, some symbols ahead of
    // reading it: first the symbol's own fields, then (once those have come) its texts and drawn
    // fields. Symbols made one by one lie apart in memory, so each read would otherwise wait.
    void prefetchFields() const;
    void prefetchTexts() const;

    // Symbols of one kin (a KPI and its status dot, two symbols of one record) never push one
    // another aside where one is dropped or placed; empty: no kin.
    void setKin(const QString &kin) { m_kin = kin; }
    QString kin() const { return m_kin; }

    // Grid cell of the cause-and-effect map's layout: columns 80 wide, rows 40 high, from 1.
    int coordX() const;
    int coordY() const;

    // Select(bool) of the pads: isSelected() / setSelected() of the item.
    void bringIntoView();

    // Look overrides; colour numbers 0x00BBGGRR as the model stores them.
    qint32 textColor() const;
    void setTextColor(qint32 bgr);
    bool hasTextColor() const { return m_textColor.isValid(); }
    qint32 backColor() const;
    void setBackColor(qint32 bgr);
    bool hasBackColor() const { return m_backColor.isValid(); }
    QString graphic() const { return m_graphicPath; }
    // Shows the picture file in the symbol; false (and the symbol unchanged) when it cannot be
    // read. An empty path takes the picture away.
    bool setGraphic(const QString &path);
    bool stretchBitmap() const { return m_stretch; }
    void setStretchBitmap(bool stretch);
    int textOrientation() const { return m_textOrientation; } // 0 normal, 1 vertical
    void setTextOrientation(int orientation);
    int frame() const { return m_frame; } // non-zero: a marked (double) frame
    void setFrame(int frame);

    bool isTitleOrKey() const { return m_userId >= DiagramTitleKeyUserId; }
    bool isOnChart() const { return !m_removed; }
    QList<DiagramLink *> links() const { return m_links; }
    DiagramControl *control() const { return m_control; }
    const SymbolStyle &style() const { return *m_style; }

    // Whether the text shows whole inside the shape, wrapped between words (at a smaller size
    // where it needs one, down to a readable minimum).
    bool textFitsShape() const;

    // Where a line from the centre towards `outside` leaves the symbol's outline (scene units).
    QPointF borderPoint(const QPointF &from, const QPointF &towards) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Resize handle under a scene point (0..7 clockwise from top-left), or -1.
    int handleAt(const QPointF &scenePos, qreal scenePerPixel) const;
    static Qt::CursorShape handleCursor(int handle);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    friend class DiagramControl;
    friend class DiagramLink;
    DiagramSymbol(DiagramControl *control, const DiagramSymbolDef &def, std::shared_ptr<const SymbolStyle> style);

    // A title or key lies beneath the drawing's own symbols (above its links), so that it never
    // hides one nor is taken for one.
    qreal restingZ() const { return isTitleOrKey() ? 0.5 : 1; }
    void setStyle(std::shared_ptr<const SymbolStyle> style);
    void marginChanging() { prepareGeometryChange(); } // the zoom or the link-target mark changes
    void geometryChanged();
    void invalidateText();
    QRectF textRect() const;
    // The width a block of text of that height has across the shape's middle (within its outline,
    // or within its box).
    qreal textWidthAt(qreal textHeight, bool withinOutline) const;
    void fitText() const;
    QPainterPath outline() const;
    void paintShape(QPainter *painter, const QRectF &r, const QColor &fill) const;
    void paintText(QPainter *painter, const QRectF &r, qreal lod);
    void paintPicture(QPainter *painter, const QRectF &r) const;
    void paintSelection(QPainter *painter, const QRectF &r, qreal lod) const;
    // The eight handles' centres round r, each handle half wide: clear of the outline.
    static std::array<QPointF, 8> handleCentres(const QRectF &r, qreal half);

    DiagramControl *m_control;
    std::shared_ptr<const SymbolStyle> m_style;
    QString m_className;
    QString m_text;
    QString m_userName;
    qint32 m_userId = 0;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    QRect m_storedPlace;
    bool m_placeStored = false;
    QString m_drawnFrom;
    qint64 m_drawnRow = 0;
    QVariant m_drawnFields;
    QString m_kin;

    QColor m_textColor;
    QColor m_backColor;
    QString m_graphicPath;
    QPixmap m_pixmap;
    bool m_stretch = false;
    int m_textOrientation = 0;
    int m_frame = 0;

    QList<DiagramLink *> m_links;
    quint64 m_sequence = 0;    // insertion order
    qsizetype m_slot = -1;     // index in the control's walk list
    quint64 m_selectStamp = 0; // when it was last selected
    bool m_removed = false;
    bool m_settingGeometry = false;

    struct TextFit
    {
        QFont font;
        qreal width = 0;
        qreal height = 0;
        bool fits = true;
    };
    mutable TextFit m_fit;
    QStaticText m_staticText;
    QFont m_textFont;
    QTransform m_preparedFor;
    bool m_textDirty = true;
};

} // namespace zerv
