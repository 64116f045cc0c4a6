/*
 * Builds a message box at run time. The constructor sizes the client area from the button
 * captions, the message and the caption. It then places the label, the icon and one button per
 * caption, and each button records its number in m_result. run rings the bell and shows the box
 * modally; showMessageBox wraps construction and run in one call.
 */
#include "desk/common/TFormMessage.h"

#include "desk/common/ListItems.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace desk::common {

namespace {

// The class library's default size of a form built without a resource.
constexpr int InitialWidth = 320;
constexpr int InitialHeight = 140;
constexpr int ButtonHeight = 25;
constexpr int IconSize = 32;
// An image made at run time keeps the class library's default size, 105 × 105, and shows the
// icon at its top left: that places the icon beside the first text line of a short message.
constexpr int ImageBoxSize = 105;

QIcon iconFor(int code, const QStyle *style)
{
    // Codes 0 and 5 show the application's icon. Any code not listed gives a null icon, and
    // placeIcon then adds no image.
    switch (code) {
    case 0:
    case 5:
        return QApplication::windowIcon();
    case 1:
    case 64:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
    case 48:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3:
    case 16:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 4:
    case 32:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default:
        return {};
    }
}

} // namespace

TFormMessage::TFormMessage(const QString &caption, const QString &message, const QString &buttons,
                           int icon)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormMsgBox"));
    applyWindowLook(this);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(caption);

    const QFontMetrics metrics(font());
    const int count = countListItems(buttons, QStringLiteral(";"));

    int width = InitialWidth;
    int height = InitialHeight;
    // For example, with five buttons, 320 − 70 = 250 is less than 400, so the width becomes 480.
    if (width - 70 < count * 80)
        width = count * 80 + 80;

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("LabelMsg"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString text = displayText(message);
    label->setText(text);
    // The message is measured as the label shows it: unwrapped, one line per line break.
    const QSize labelSize = metrics.size(0, text);
    if (width < labelSize.width() + 70)
        width = labelSize.width() + 80;
    // The caption is read whole in the title bar.
    width = std::max(width, titleBarWidth(caption));
    // For example, a message 80 pixels high needs 158, which is more than 140, so the height
    // becomes 165.
    if (height < labelSize.height() + 78)
        height = labelSize.height() + 85;
    if (QScreen *screen = mainScreen()) {
        const int screenHeight = screen->availableGeometry().height();
        if (screenHeight < height)
            height = screenHeight;
    }
    label->setGeometry(70, 10, labelSize.width(), height - 78);

    placeIcon(icon, height);

    int slotSum = 0;
    for (int i = 1; i <= count; ++i) {
        const int w = metrics.horizontalAdvance(getListItem(i, buttons, QStringLiteral(";")));
        // Each slot is the button's width plus the 10-pixel gap used when placing it below, so the
        // whole row, gaps included, is centred. Two narrow buttons in 320 pixels sum to 160 and
        // start at x = 80.
        slotSum += w < 71 ? 80 : w + w * 10 / 100 + 10;
    }
    int x = (width - slotSum) / 2;
    for (int i = 1; i <= count; ++i) {
        const QString item = getListItem(i, buttons, QStringLiteral(";"));
        const int w = metrics.horizontalAdvance(item);
        // The 10 % is integer arithmetic: a text 95 pixels wide gives a button 104 pixels wide.
        const int buttonWidth = w > 70 ? w + w * 10 / 100 : 70;
        auto *button = new QPushButton(item, this);
        button->setObjectName(QStringLiteral("ButtonMsg%1").arg(i));
        button->setGeometry(x, height - 72, buttonWidth, ButtonHeight);
        button->setDefault(i == 1);
        x += buttonWidth + 10;
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_result = i;
            accept();
        });
        if (i == 1)
            button->setFocus();
    }

    // Escape (QDialog's reject) and the close box keep this: the last button's number.
    m_result = count;
    setFixedSize(width, height);
    centreOnMainWindow(this);
}

void TFormMessage::placeIcon(int icon, int formHeight)
{
    const QIcon image = iconFor(icon, style());
    if (image.isNull())
        return;
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("ImageMsg"));
    label->setPixmap(image.pixmap(IconSize, IconSize));
    // The icon sits at the top of a 105-pixel box centred on the form's height; for height 140, y
    // = 70 − 52 = 18.
    label->setGeometry(20, formHeight / 2 - ImageBoxSize / 2, IconSize, IconSize);
}

int TFormMessage::run()
{
    QApplication::beep();
    // exec returns when a button accepts or the box is rejected; either way, m_result already
    // holds the answer.
    exec();
    return m_result;
}

int showMessageBox(const QString &caption, const QString &message, const QString &buttons, int icon)
{
    TFormMessage form(caption, message, buttons, icon);
    return form.run();
}

} // namespace desk::common
