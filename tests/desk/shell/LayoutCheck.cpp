/*
 * Finds layout faults in a window for tests. collect walks the visible widget tree and records
 * each control with its rectangle in window coordinates and, inside a scroll area, the part the
 * viewport shows. layoutFaults reports controls smaller than their minimum size hint, unscrolled
 * controls outside the window, and pairs whose shown parts overlap by two pixels or more each way.
 * cutTexts reports single-line texts wider than the room their control leaves them. Both rebuild
 * the list on each call and return readable lines, empty when nothing is found.
 */
#include "tests/desk/shell/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>

#include <vector>

namespace tests {

namespace {

// Controls whose inner widgets (a combo's line edit, a view's viewport) are theirs.
bool isCompound(const QWidget *w)
{
    // A compound control is itself checked, but collect does not walk its children, so a combo's
    // line edit or a view's viewport is never compared for overlap.
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QScrollBar *>(w);
}

bool isControl(const QWidget *w)
{
    // Tab bars and scroll bars stop the walk without being checked themselves.
    if (qobject_cast<const QTabBar *>(w) || qobject_cast<const QScrollBar *>(w))
        return false;
    // Labels count only when they show text, so empty labels never take part in size or overlap
    // checks.
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().isEmpty();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           isCompound(w);
}

QString nameOf(const QWidget *w)
{
    // The object name is preferred. Otherwise the class name and up to 30 characters of text are
    // used, for example QPushButton "Salva".
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), text.left(30));
}

struct Control {
    QWidget *widget = nullptr;
    QRect rect;                  // in the window's coordinates
    QRect shown;                 // the part not scrolled out of view
    QWidget *scroller = nullptr; // the scroll area's content widget holding it, if any
};

// The part of the window a scroll area's viewport shows, in the window's coordinates.
QRect viewportRect(QWidget *window, QWidget *content)
{
    // content is the scroll area's widget; its parent is the viewport that clips it.
    const auto *viewport = content->parentWidget();
    return QRect(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
}

void collect(QWidget *window, QWidget *parent, QWidget *scroller, std::vector<Control> &out)
{
    for (QObject *object : parent->children()) {
        auto *w = qobject_cast<QWidget *>(object);
        // isVisibleTo(window) also skips widgets hidden through an ancestor, and isWindow() skips
        // dialogs or popups parented here.
        if (!w || !w->isVisibleTo(window) || w->isWindow())
            continue;
        // A widget becomes the scroller when it is a scroll area's content widget: its parent is
        // the viewport, and the viewport's parent is the area. Everything below it inherits that
        // scroller.
        QWidget *inner = scroller;
        if (auto *area = qobject_cast<QScrollArea *>(parent->parentWidget());
            area && area->widget() == w)
            inner = w;
        if (isControl(w)) {
            const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
            // Outside a scroll area the whole rectangle counts. Inside one, only the visible part
            // counts, so controls scrolled out of view cannot overlap visible ones.
            const QRect shown = inner ? rect.intersected(viewportRect(window, inner)) : rect;
            out.push_back({w, rect, shown, inner});
        }
        if (!isCompound(w))
            collect(window, w, inner, out);
    }
}

} // namespace

QStringList layoutFaults(QWidget *window)
{
    std::vector<Control> controls;
    collect(window, window, nullptr, controls);
    QStringList faults;
    for (const Control &c : controls) {
        const QSize minimum = c.widget->minimumSizeHint();
        const QSize size = c.widget->size();
        const auto *label = qobject_cast<const QLabel *>(c.widget);
        const bool wraps = label && label->wordWrap();
        // Height is always checked. Width is not checked for word-wrapping labels, which can wrap
        // into less. Example: a 120×20 button with hint 140×24 is reported as "120×20, needs
        // 140×24".
        if (minimum.isValid() &&
            (size.height() < minimum.height() || (!wraps && size.width() < minimum.width()))) {
            faults << QStringLiteral("%1: %2×%3, needs %4×%5")
                          .arg(nameOf(c.widget))
                          .arg(size.width())
                          .arg(size.height())
                          .arg(minimum.width())
                          .arg(minimum.height());
        }
        // Controls inside a scroll area may reach beyond the window, so only the others are
        // checked against its rectangle.
        if (!c.scroller && !window->rect().contains(c.rect))
            faults << QStringLiteral("%1: cut off by the window's edge").arg(nameOf(c.widget));
    }
    // Each pair is compared once, with i below j. A shared edge or a one-pixel strip is tolerated.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QRect common = controls[i].shown.intersected(controls[j].shown);
            if (common.width() > 1 && common.height() > 1) {
                faults << QStringLiteral("%1 and %2 overlap")
                              .arg(nameOf(controls[i].widget), nameOf(controls[j].widget));
            }
        }
    }
    return faults;
}

QStringList cutTexts(QWidget *window)
{
    std::vector<Control> controls;
    collect(window, window, nullptr, controls);
    QStringList faults;
    for (const Control &c : controls) {
        QWidget *w = c.widget;
        const QFontMetrics metrics(w->font());
        QString text;
        int room = 0;
        // Editable line edits are skipped, since typed text may scroll within them.
        if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            // What the user types may scroll; a value shown to be read may not.
            if (!edit->isReadOnly())
                continue;
            text = edit->displayText();
            const int frame =
                edit->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w)
                                 : 0;
            // The line edit's own margin of 2 pixels each side, inside its frame.
            room = edit->contentsRect().width() - 2 * frame - 4 - edit->textMargins().left() -
                   edit->textMargins().right();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            text = button->text();
            // The "&" that marks a shortcut is not drawn, so it is removed before measuring.
            text.remove(QLatin1Char('&'));
            // Four pixels are set aside, and an icon takes its width plus another four.
            room = w->width() - 4;
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
            // Check boxes and radio buttons also lose their indicator width and label spacing,
            // both taken from the widget's style.
            if (qobject_cast<const QCheckBox *>(w)) {
                room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                        w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            } else if (qobject_cast<const QRadioButton *>(w)) {
                room -= w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                        w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            }
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            // Wrapping and rich-text labels are skipped, including auto-format text that looks
            // rich, because their drawn width is not the plain text's advance.
            if (label->wordWrap() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            text = label->text();
            text.remove(QLatin1Char('&'));
            room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        } else {
            continue;
        }
        // horizontalAdvance measures a single line, so empty and multi-line texts are not
        // measured.
        if (text.isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        const int needed = metrics.horizontalAdvance(text);
        // Example: a text needing 130 pixels in a room of 120 is reported as "needs 130 pixels,
        // has 120".
        if (needed > room) {
            faults << QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                          .arg(nameOf(w), text)
                          .arg(needed)
                          .arg(room);
        }
    }
    return faults;
}

} // namespace tests
