/*
 * Drives an editor widget that is either a frameless single-line edit with a placeholder label
 * that slides and shrinks between a resting and a floated position, or a multi-line text edit
 * created on first need. configure_editor sets sizes and insets from the node style, then picks a
 * mode and hands off to its configure function, which ends in layout_editor. layout_editor
 * computes the label's two positions, and place_label interpolates between them as label_anim
 * runs. Text the application writes goes in through show_text, follow_value or set_multiline_bytes
 * without being reported, while user edits reach on_change through report, which first records
 * seen_value.
 */
#include "ext/ostrel/desktop/editor_widget.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariantAnimation>
#include <algorithm>

#include "ext/ostrel/desktop/box_layout.h"
#include "ext/ostrel/desktop/box_painting.h"
#include "ext/ostrel/desktop/fonts.h"
#include "ext/ostrel/desktop/icon_widget.h"
#include "ext/ostrel/desktop/plain_text_edit.h"
#include "ext/ostrel/desktop/scroll_bar_style.h"
#include "ext/ostrel/desktop/tracked_text.h"

namespace Ostrel {

namespace {

constexpr int kLabelMs = 150;

int round_px(double size) {
    return px(size + 0.5);
}

QFont sized_font(const QFont& base, double size, const std::string& family, bool italic) {
    QFont font = base;
    // Clamped to at least 1 because QFont ignores a pixel size of zero or less.
    font.setPixelSize(std::max(1, round_px(size)));
    font.setItalic(italic);
    apply_font_family(font, family);
    return font;
}

// Fills the multi-line edit; a read-only one (a log) shows its newest line.
void fill_multiline(EditorWidget* editor, const std::string& value) {
    editor->set_multiline_bytes(value);
    QTextEdit* edit = editor->text_edit;
    // This runs after the fill, so the scroll bar's maximum already covers the new text.
    if (edit->isReadOnly())
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}

}  // namespace

EditorWidget::EditorWidget(QWidget* parent) : VBoxWidget(parent) {
    line_edit = new QLineEdit(this);
    line_edit->setFrame(false);
    // The filter lets eventFilter see focus changes, which snapshot restore_text and float or rest
    // the label.
    line_edit->installEventFilter(this);
    // textEdited fires only for user edits, so setText calls from show_text or configure are never
    // reported back.
    connect(line_edit, &QLineEdit::textEdited, this,
            [this](const QString& value) { on_line_edit_edited(value); });
    placeholder_label = new QLabel(this);
    // Clicks over the label fall through to the widget beneath it, so the field under the label
    // can still take focus.
    placeholder_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont italic = placeholder_label->font();
    italic.setItalic(true);
    placeholder_label->setFont(italic);
    label_anim = new QVariantAnimation(this);
    label_anim->setDuration(kLabelMs);
    label_anim->setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step passes a progress between 0 and 1, and place_label moves and resizes the
    // label to match.
    connect(label_anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { place_label(value.toDouble()); });
}

void EditorWidget::attach_text_edit(QTextEdit* edit) {
    text_edit = edit;
    // tracked_ is created only here, so set_multiline_bytes needs this call first, and
    // multiline_bytes gives an empty string before it.
    tracked_ = new TrackedText(edit);
    connect(edit, &QTextEdit::textChanged, this, [this] { on_text_edit_changed(); });
}

std::string EditorWidget::multiline_bytes() const {
    return tracked_ != nullptr ? tracked_->bytes() : std::string();
}

void EditorWidget::set_multiline_bytes(const std::string& value) {
    // load changes the document, which emits textChanged synchronously; the guard makes
    // on_text_edit_changed ignore that.
    set_guard = true;
    tracked_->load(value);
    set_guard = false;
    // Storing the loaded value means the next real edit is compared against this text, not against
    // older bytes.
    last_multiline_ = value;
}

void EditorWidget::show_text(const std::string& value) {
    if (multiline && text_edit != nullptr) {
        // Equal bytes skip the fill, so the cursor and scroll position survive.
        if (multiline_bytes() != value) fill_multiline(this, value);
        return;
    }
    // The node text written since is what leaving the field empty restores.
    const QString text = QString::fromStdString(value);
    restore_text = text;
    if (line_edit->text() != text) line_edit->setText(text);
    // The label jumps to its final place with no animation, because the text was set from outside.
    set_label_state(this, true);
}

void EditorWidget::follow_value(const std::string& value) {
    // For example, if the user typed "ab", report stored "ab", and a later render passing "ab"
    // stops here without touching the cursor.
    if (seen_value == value) return;
    seen_value = value;
    show_text(value);
}

void EditorWidget::report(std::string value) {
    // seen_value is set before on_change runs, so a follow_value call made from inside on_change
    // with the same value returns early.
    seen_value = std::move(value);
    if (on_change) on_change(*seen_value);
}

void EditorWidget::on_line_edit_edited(const QString& value) {
    report(value.toStdString());
    // The label is animated here; emptying the field while it has focus keeps the label floated.
    set_label_state(this, false);
}

void EditorWidget::on_text_edit_changed() {
    // With no on_change, last_multiline_ is not updated either, so the comparison below starts
    // from the last set or reported bytes.
    if (set_guard || !on_change) return;
    std::string value = multiline_bytes();
    // Format-only changes re-emit textChanged; only new text is an edit.
    if (value == last_multiline_) return;
    last_multiline_ = value;
    report(std::move(value));
}

bool EditorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_edit) {
        // Each visit starts by snapshotting the current text as the value to bring back.
        if (event->type() == QEvent::FocusIn) restore_text = line_edit->text();
        if (event->type() == QEvent::FocusOut && line_edit->text().isEmpty() &&
            !restore_text.isEmpty()) {
            // A field that held text cannot be left empty. The node text may
            // be older than what the user saved since, so the text of this
            // visit's start comes back.
            line_edit->setText(restore_text);
            // The restored text is reported so the store matches what the field shows again.
            report(restore_text.toStdString());
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // For example, focusing an empty field floats the label, and leaving it still empty
            // rests it again.
            set_label_state(this, false);
        }
    }
    return VBoxWidget::eventFilter(watched, event);
}

void EditorWidget::mousePressEvent(QMouseEvent* event) {
    (void)event;
    // A click on the padding around the child edit focuses whichever edit is active in the current
    // mode.
    if (multiline && text_edit != nullptr) {
        text_edit->setFocus(Qt::OtherFocusReason);
    } else {
        line_edit->setFocus(Qt::OtherFocusReason);
    }
}

void EditorWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (on_resize) on_resize();
    // Layout runs on every resize because the label positions and icon placement depend on the
    // widget's height.
    layout_editor(this);
}

QSize EditorWidget::sizeHint() const {
    const int hl = QFontMetrics(sized_font(font(), large_size, family, false)).height();
    const int hs = QFontMetrics(sized_font(font(), small_size, family, false)).height();
    const int top = insets[1];
    const int bottom = insets[3];
    // The multi-line hint allows room for three large lines plus 8 pixels, with no preferred
    // width.
    if (multiline) return QSize(0, bottom + 3 * hl + top + 8);
    // The height is the floated label line plus one large line, for example 13 + 8 + 8 + 17 + 4 =
    // 50 with hs 13, insets 8 and hl 17.
    return QSize(line_edit->sizeHint().width(), hs + top + bottom + hl + 4);
}

QSize EditorWidget::minimumSizeHint() const {
    // Width can shrink to 0, but the height never goes below the hint.
    return QSize(0, sizeHint().height());
}

void EditorWidget::place_label(double progress) {
    label_progress = progress;
    const int x = static_cast<int>(label_rest.x() + (label_float.x() - label_rest.x()) * progress);
    const int y = static_cast<int>(label_rest.y() + (label_float.y() - label_rest.y()) * progress);
    // For example, at progress 0.5 with large 14 and small 10.08, the size is 12.04.
    const double size = (small_size - large_size) * progress + large_size;
    // The label font is rebuilt on each step, so the label's size follows the animation.
    placeholder_label->setFont(sized_font(placeholder_label->font(), size, family, true));
    placeholder_label->move(x, y);
}

void set_label_state(EditorWidget* editor, bool immediate) {
    // A multi-line editor has no floating label.
    if (editor->multiline) return;
    const bool floated = editor->line_edit->hasFocus() || !editor->line_edit->text().isEmpty();
    if (immediate) {
        editor->label_floated = floated;
        editor->label_anim->stop();
        editor->place_label(floated ? 1.0 : 0.0);
        return;
    }
    // An unchanged state returns early, so repeated calls never restart an animation that is
    // already running.
    if (floated == editor->label_floated) return;
    editor->label_floated = floated;
    editor->label_anim->stop();
    // The animation starts from the current progress, so reversing halfway continues from where
    // the label is now.
    editor->label_anim->setStartValue(editor->label_progress);
    editor->label_anim->setEndValue(floated ? 1.0 : 0.0);
    editor->label_anim->start();
}

void layout_editor(EditorWidget* editor) {
    const auto& in = editor->insets;
    // The content rect is the widget minus its insets, clamped at zero when the insets exceed the
    // size.
    const QRect content(in[0], in[1], std::max(0, editor->width() - in[2] - in[0]),
                        std::max(0, editor->height() - in[3] - in[1]));
    if (editor->multiline) {
        if (editor->text_edit != nullptr) editor->text_edit->setGeometry(content);
        return;
    }
    const QFont base = editor->placeholder_label->font();
    const int hs =
        QFontMetrics(sized_font(base, editor->small_size, editor->family, false)).height();
    const int hl =
        QFontMetrics(sized_font(base, editor->large_size, editor->family, false)).height();
    editor->line_edit->setGeometry(content);
    // The top text margin of one small line keeps room above the typed text for the floated label.
    editor->line_edit->setTextMargins(editor->icon_inset + 4, hs, 0, 0);
    const int label_x = content.left() + editor->icon_inset + 4;
    // The resting label is centred on the whole widget height, not on the content rect.
    editor->label_rest = QPoint(label_x, (editor->height() - hl) / 2);
    // The floated label sits 3 pixels above the top inset, so an inset of 10 gives y 7, and any
    // inset below 3 gives 0.
    editor->label_float = QPoint(label_x, in[1] < 3 ? 0 : in[1] - 3);
    editor->placeholder_label->resize(std::max(0, content.width() - editor->icon_inset - 4), hl);
    if (editor->icon_inset > 0 && editor->lead_icon != nullptr) {
        editor->lead_icon->setGeometry(content.left() + 4,
                                       (editor->height() - editor->icon_size) / 2,
                                       editor->icon_size, editor->icon_size);
    }
    // The label is placed again at its current progress, so it follows the new geometry even
    // mid-animation.
    editor->place_label(editor->label_progress);
}

namespace {

// The leading icon is drawn by the icon widget; without an icon source the
// text starts at the inset.
void configure_lead_icon(EditorWidget* editor, const NodeStyle& style) {
    // An empty source hides any existing icon and sets the inset to zero, so the text starts at
    // the content's left edge.
    if (style.source.empty()) {
        if (editor->lead_icon != nullptr) editor->lead_icon->hide();
        editor->icon_inset = 0;
        return;
    }
    if (editor->lead_icon == nullptr) {
        editor->lead_icon = new IconWidget(style.source, editor);
        // Opacity is set only when the icon is created; later configurations keep whatever it
        // holds.
        editor->lead_icon->opacity = 0.5;
    } else {
        editor->lead_icon->set_source(style.source);
    }
    editor->lead_icon->tint = style.text_color;
    editor->lead_icon->refresh();
    // The icon is raised so it is drawn over the line edit, which covers the whole content rect.
    editor->lead_icon->raise();
    editor->lead_icon->show();
    editor->icon_size = px(editor->large_size * 1.15 + 0.5);
    // With large_size 14, px receives 16.6 for the icon size and 6.1 for the gap that is added to
    // it.
    editor->icon_inset = editor->icon_size + px(editor->large_size * 0.4 + 0.5);
}

QString color_rule(const std::string& colour) {
    // An empty colour gives a null string, so the stylesheet has no color rule and the default
    // colour applies.
    return colour.empty() ? QString() : " color: " + QString::fromStdString(colour) + ";";
}

void configure_multiline(EditorWidget* editor, const NodeStyle& style,
                         const std::string& placeholder, const std::string& bytes, bool first) {
    const QString text = QString::fromStdString(bytes);
    editor->multiline = true;
    if (editor->text_edit == nullptr) {
        // The edit is created only once; later configurations reuse it and only restyle it.
        auto* edit = new PlainTextEdit(editor);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        style_thin_scroll_bars(*edit);
        edit->viewport()->setAutoFillBackground(false);
        editor->attach_text_edit(edit);
    }
    QTextEdit* edit = editor->text_edit;
    editor->line_edit->hide();
    editor->placeholder_label->hide();
    edit->show();
    edit->setReadOnly(style.read_only);
    edit->setLineWrapMode(style.wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(style.wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    edit->setStyleSheet("QTextEdit { background: transparent; border: none;" +
                        color_rule(style.text_color) + " }");
    edit->setFont(sized_font(edit->font(), editor->large_size, editor->family, false));
    edit->setPlaceholderText(QString::fromStdString(placeholder));
    QColor hint = color_from(style.text_color);
    // An invalid or empty style colour falls back to the palette's window text colour, drawn at
    // half alpha.
    if (!hint.isValid()) hint = edit->palette().color(QPalette::WindowText);
    hint.setAlphaF(0.5f);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::All, QPalette::PlaceholderText, hint);
    edit->setPalette(palette);
    // At creation, the text is filled only when there is some; afterwards, only when the node text
    // changed since it was last applied, so typing survives a reconfiguration with the same node
    // text.
    if (first ? !text.isEmpty() : text != editor->applied_text) {
        fill_multiline(editor, bytes);
    }
    editor->applied_text = text;
    layout_editor(editor);
}

void configure_single_line(EditorWidget* editor, const NodeStyle& style,
                           const std::string& placeholder, const QString& text, bool first) {
    QLineEdit* edit = editor->line_edit;
    edit->setStyleSheet("QLineEdit { background: transparent; border: none;" +
                        color_rule(style.text_color) + " }");
    QColor hint = color_from(style.text_color);
    // As in the multi-line case, the hint colour falls back to the palette, and the label shows it
    // at alpha 0.5.
    if (!hint.isValid()) hint = editor->placeholder_label->palette().color(QPalette::WindowText);
    editor->placeholder_label->setStyleSheet(
        "background: transparent; color: " +
        QString("rgba(%1, %2, %3, 0.5)").arg(hint.red()).arg(hint.green()).arg(hint.blue()) + ";");
    edit->setEchoMode(style.secret ? QLineEdit::Password : QLineEdit::Normal);
    edit->setReadOnly(style.read_only);
    edit->setFont(sized_font(edit->font(), editor->large_size, editor->family, false));
    editor->placeholder_label->setText(QString::fromStdString(placeholder));
    // Same rule as in the multi-line mode: only new node text replaces what the field holds.
    if (first ? !text.isEmpty() : text != editor->applied_text) {
        // Text already shown stays as it is, and the cursor where it is.
        if (edit->text() != text) edit->setText(text);
        editor->restore_text = text;
    }
    editor->applied_text = text;
    // The icon is configured before layout, because layout_editor reads icon_inset.
    configure_lead_icon(editor, style);
    layout_editor(editor);
    // The label jumps to its state for the new text, with no animation.
    set_label_state(editor, true);
}

}  // namespace

void configure_editor(EditorWidget* editor, const NodeStyle& style, const std::string& placeholder,
                      const std::string& text, bool first) {
    // A font size of zero or less falls back to 14.
    editor->large_size = style.font_size > 0 ? style.font_size : 14.0;
    // The small size is 0.72 of the large size but at least 9, so 14 gives 10.08 and 10 gives 9.
    editor->small_size = std::max(editor->large_size * 0.72, 9.0);
    const int b = px(style.border_thickness);
    // Each inset is the padding on that side plus the border thickness, both converted through px.
    for (int i = 0; i < 4; ++i) editor->insets[i] = px(style.padding[i]) + b;
    editor->text = QString::fromStdString(text);
    editor->family = style.font_family;
    if (style.multiline) {
        configure_multiline(editor, style, placeholder, text, first);
    } else {
        if (editor->multiline) {
            // "Multiline" switched off: back to the line edit, which takes
            // the node text again.
            editor->multiline = false;
            // text_edit is non-null here, because multiline is only set by configure_multiline
            // after it creates the edit.
            editor->text_edit->hide();
            editor->line_edit->show();
            editor->placeholder_label->show();
            editor->applied_text.clear();
            // Clearing applied_text and setting first makes the line edit take the node text
            // whenever the node text is non-empty.
            first = true;
        }
        configure_single_line(editor, style, placeholder, editor->text, first);
    }
}

}  // namespace Ostrel
