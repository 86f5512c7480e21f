/*
 * Puts a frameless, arrowless QComboBox inside a widget whose box part paints background, border
 * and corners, and paints a chevron to its right. `configure_combo` applies a node style (insets,
 * style sheet, font), reloads the items only when the options changed, and then shows the node's
 * selection. `layout_combo` keeps the combo box inside the insets with room left for the chevron.
 * It runs after configuring, on every resize of this widget and on every resize of the box itself.
 */
#include "ext/ostrel/desktop/combo_widget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ext/ostrel/desktop/box_layout.h"
#include "ext/ostrel/desktop/box_painting.h"
#include "ext/ostrel/desktop/fonts.h"

namespace Ostrel {

namespace {

// Room kept right of the combo box for the chevron.
int chevron_room(double font_size) {
    // The room grows with the font: at size 14, `px` receives 17.3.
    return px(font_size * 1.2 + 0.5);
}

QString color_rule(const std::string& colour) {
    // An empty colour adds no rule, so the box keeps its inherited text colour.
    return colour.empty() ? QString() : " color: " + QString::fromStdString(colour) + ";";
}

}  // namespace

ComboWidget::ComboWidget(QWidget* parent) : VBoxWidget(parent) {
    combo_box = new QComboBox(this);
    combo_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_box->setCursor(Qt::PointingHandCursor);
    // The filter catches the box's own resizes, which `AdjustToContents` causes when its items
    // change.
    combo_box->installEventFilter(this);
    connect(combo_box, &QComboBox::activated, this,
            [this](int index) { on_combo_activated(index); });
}

void ComboWidget::on_combo_activated(int index) {
    // Without a handler, nothing is sent and the box is not reset either.
    if (index < 0 || !on_change) return;
    on_change(combo_box->itemData(index).toString().toStdString());
    show_selected();
}

void ComboWidget::show_selected() {
    const int index = combo_box->findData(QString::fromStdString(selected), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Nothing changes when the selection is not among the items or is already shown.
    if (index >= 0 && index != combo_box->currentIndex()) combo_box->setCurrentIndex(index);
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    // A combo box adjusting to its contents resizes itself a moment after
    // its items change; it is put back inside the insets.
    if (watched == combo_box && event->type() == QEvent::Resize) layout_combo(this);
    return VBoxWidget::eventFilter(watched, event);
}

QSize ComboWidget::sizeHint() const {
    const QSize hint = combo_box->sizeHint();
    return QSize(hint.width() + insets[0] + insets[2], hint.height() + insets[1] + insets[3]);
}

QSize ComboWidget::minimumSizeHint() const {
    // A zero minimum width lets layouts narrow the widget, while the height stays at the hint.
    return QSize(0, sizeHint().height());
}

void ComboWidget::mousePressEvent(QMouseEvent* event) {
    (void)event;
    // A press that reaches this widget lands in the insets or the chevron room, since the box
    // takes its own presses. Such a press opens the list as well.
    combo_box->showPopup();
}

void ComboWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    paint_box();
    QColor colour = color_from(chevron_color.toStdString());
    if (!colour.isValid()) colour = palette().color(QPalette::WindowText);
    colour.setAlphaF(0.5f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A negative opacity is drawn as fully transparent.
    if (opacity < 1) painter.setOpacity(opacity < 0 ? 0 : opacity);
    const double f = font_size;
    // At font size 14 the pen is about 1.56 pixels wide; 1.5 is the floor.
    QPen pen(colour, std::max(f / 9, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const double cx = width() - insets[2] - chevron_room(f) / 2;
    const double w = f * 0.22;
    const double cy = height() / 2.0;
    QPainterPath chevron;
    // A downward V centred at (cx, cy): at size 14, w is 3.08, so the V is 6.16 wide and 3.08
    // tall.
    chevron.moveTo(cx - w, cy - w / 2);
    chevron.lineTo(cx, cy + w / 2);
    chevron.lineTo(cx + w, cy - w / 2);
    painter.drawPath(chevron);
}

void ComboWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (on_resize) on_resize();
    // The box is laid out after the `on_resize` handler has run.
    layout_combo(this);
}

void configure_combo(ComboWidget* combo, const NodeStyle& style,
                     const std::vector<ComboOption>& options, const std::string& selected) {
    const int b = px(style.border_thickness);
    // Each inset is padding plus border, in the order left, top, right, bottom.
    for (int i = 0; i < 4; ++i) combo->insets[i] = px(style.padding[i]) + b;

    QString popup_background;
    // Only a solid, visible fill colours the popup; a gradient or a fully transparent fill leaves
    // its default background.
    if (!style.fill.empty() && !style.fill_gradient) {
        const QColor fill = color_from(style.fill);
        if (fill.isValid() && fill.alpha() != 0)
            popup_background = QString::fromStdString(style.fill);
    }
    QString sheet = "QComboBox { background: transparent; border: none;" +
                    color_rule(style.text_color) +
                    " } QComboBox::drop-down { border: none; width: 0px; }";
    if (!popup_background.isEmpty()) {
        // The popup border uses a solid border fill, else the text colour.
        const std::string border = !style.border_fill.empty() && !style.border_gradient
                                       ? style.border_fill
                                       : style.text_color;
        sheet += " QComboBox QAbstractItemView { background: " + popup_background +
                 "; border: 1px solid " + QString::fromStdString(border) + ";" +
                 color_rule(style.text_color) + " }";
    }
    combo->combo_box->setStyleSheet(sheet);

    combo->chevron_color = QString::fromStdString(style.text_color);
    // A size of zero or less falls back to 14.
    combo->font_size = style.font_size > 0 ? style.font_size : 14.0;
    QFont font = combo->combo_box->font();
    font.setPixelSize(std::max(1, px(combo->font_size + 0.5)));
    apply_font_family(font, style.font_family);
    combo->combo_box->setFont(font);

    // Unchanged options leave the items alone, so a render that only restyles does not clear and
    // refill the box.
    if (options != combo->options) {
        combo->options = options;
        combo->combo_box->clear();
        for (const ComboOption& option : options) {
            combo->combo_box->addItem(QString::fromStdString(option.label),
                                      QString::fromStdString(option.value));
        }
    }
    // The selection is applied after the items are loaded, so `findData` can find a new item.
    combo->selected = selected;
    combo->show_selected();
    layout_combo(combo);
}

void layout_combo(ComboWidget* combo) {
    const auto& in = combo->insets;
    combo->combo_box->setGeometry(
        in[0], in[1], std::max(0, combo->width() - in[2] - in[0] - chevron_room(combo->font_size)),
        std::max(0, combo->height() - in[3] - in[1]));
    // The list is at least as wide as the whole widget, chevron room included.
    combo->combo_box->view()->setMinimumWidth(combo->width());
}

}  // namespace Ostrel
