/*
 * Stores and reads back each form's window placement, grid sort and grid columns as text values in
 * the program's QSettings, under keys made of the form's group path, '/' and a name. Each accessor
 * opens a fresh QSettings through openSettings(), which first narrows the settings file to mode
 * 0600, so every write goes to a file only its owner can read. Stored values are parsed warily:
 * numbers() takes only an exact count of comma-separated integers, and a value that is damaged or
 * out of range is skipped, so the form keeps its design values. Placement is kept as a rectangle's
 * edges and restored as position and size; columns are kept as visual position and width per field
 * name and restored by sorting on position.
 */
#include "desk/common/FormStorage.h"

#include "desk/common/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace desk::common {

namespace {

const QString kNormPos = QStringLiteral("NormPos");
const QString kShowCmd = QStringLiteral("ShowCmd");

// The whole numbers of a comma-separated value, or nothing when it is not exactly `count`
// numbers.
std::optional<std::vector<int>> numbers(const QVariant &value, int count)
{
    // split keeps empty parts, so "1,,2" gives three parts and the empty one fails toInt; an empty
    // value gives one empty part.
    const QStringList parts = value.toString().split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    std::vector<int> result;
    for (const QString &part : parts) {
        bool ok = false;
        // trimmed lets " 10, 20" read as 10 and 20; a fraction or text rejects the whole value.
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        result.push_back(n);
    }
    return result;
}

bool isMinimised(const QWidget &window)
{
    return window.windowState() & Qt::WindowMinimized;
}

bool isMaximised(const QWidget &window)
{
    return window.windowState() & Qt::WindowMaximized;
}

// The rectangle of the window in its normal state. A top-level window knows it even while
// minimised or maximised; an MDI sub-window does not, so the stored one stays then.
std::optional<QRect> normalRect(const QWidget &window)
{
    // A top-level window falls back to its current geometry when Qt reports no valid normal
    // geometry.
    if (window.isWindow())
        return window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    if (isMinimised(window) || isMaximised(window))
        return std::nullopt;
    return window.geometry();
}

} // namespace

FormStorage::FormStorage(const QString &path) : m_path(path) {}

std::unique_ptr<QSettings> FormStorage::openSettings()
{
    // Run before each QSettings is made, so the file already exists with mode 0600 by the time
    // QSettings writes it.
    keepSettingsPrivate();
    return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganization),
                                       QString::fromLatin1(kSettingsApplication));
}

void FormStorage::keepSettingsPrivate()
{
    // This short-lived QSettings only supplies the file name the real one will use.
    const QString path = QSettings(QString::fromLatin1(kSettingsOrganization),
                                   QString::fromLatin1(kSettingsApplication))
                             .fileName();
    // The folder must exist for O_CREAT to make the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_CREAT makes a missing file with mode 0600 (the umask can only narrow it); O_NOFOLLOW
    // refuses a symbolic link at the name; O_NOCTTY and O_NONBLOCK keep a device or FIFO from
    // becoming a terminal or blocking the open.
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0)
        return; // a link at the name, or no rights: QSettings reports what it cannot do
    struct stat status {};
    // Works on the opened descriptor, so the file checked is the file changed; only a regular file
    // of this user whose bits differ from 0600 (07777 includes setuid, setgid and sticky) is
    // narrowed, so 0644 becomes 0600.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    ::close(fd);
}

QString FormStorage::key(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

void FormStorage::fixMinimisedState(const QString &path)
{
    const auto settings = openSettings();
    // Static, so it builds the "<path>/ShowCmd" key itself rather than through key().
    const QString key = path + QLatin1Char('/') + kShowCmd;
    if (!settings->contains(key))
        return;
    bool ok = false;
    // Only a stored 2 becomes 1; a maximised 3 and anything unreadable are left as they are.
    if (settings->value(key).toInt(&ok) == ShowMinimised && ok)
        settings->setValue(key, ShowNormal);
}

void FormStorage::savePlacement(const QWidget &window, bool withState) const
{
    const auto settings = openSettings();
    if (const std::optional<QRect> rect = normalRect(window)) {
        // Right and bottom are one past the last pixel: an 800 by 600 frame at 10,20 is stored as
        // "10,20,810,620".
        settings->setValue(key(kNormPos), QStringLiteral("%1,%2,%3,%4")
                                              .arg(rect->left())
                                              .arg(rect->top())
                                              .arg(rect->left() + rect->width())
                                              .arg(rect->top() + rect->height()));
    }
    if (withState) {
        // Minimised is tested first, so it wins when both flags are set.
        const int show = isMinimised(window)   ? ShowMinimised
                         : isMaximised(window) ? ShowMaximised
                                               : ShowNormal;
        settings->setValue(key(kShowCmd), show);
    }
}

bool FormStorage::restorePlacement(QWidget &window) const
{
    const auto settings = openSettings();
    // A missing key or anything but four integers returns false and leaves the window's geometry
    // alone.
    const std::optional<std::vector<int>> pos = numbers(settings->value(key(kNormPos)), 4);
    if (!pos)
        return false;
    // Sizes are checked in 64 bits: a hand-edited value must not overflow into a sane one.
    const qint64 left = (*pos)[0];
    const qint64 top = (*pos)[1];
    // Size by subtraction: "10,20,810,620" gives 800 by 600 at 10,20.
    const qint64 width = qint64((*pos)[2]) - left;
    const qint64 height = qint64((*pos)[3]) - top;
    constexpr qint64 limit = 100000; // far beyond any screen, far below Qt's widget limits
    // Rejects empty or inverted rectangles and any position or size beyond 100000, so the int
    // casts below cannot truncate.
    if (width <= 0 || height <= 0 || width > limit || height > limit || qAbs(left) > limit ||
        qAbs(top) > limit) {
        return false;
    }
    window.setGeometry(int(left), int(top), int(width), int(height));
    return true;
}

Qt::WindowStates FormStorage::storedState() const
{
    bool ok = false;
    // A missing or non-numeric value fails ok and counts as normal, as does a stored 1 or any
    // unknown number.
    const int show = openSettings()->value(key(kShowCmd)).toInt(&ok);
    if (!ok)
        return Qt::WindowNoState;
    if (show == ShowMinimised)
        return Qt::WindowMinimized;
    if (show == ShowMaximised)
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

void FormStorage::saveGridSort(const QString &grid, const QString &field, SortMarker marker) const
{
    const auto settings = openSettings();
    settings->setValue(key(grid + QStringLiteral(".SortedField")), field);
    // None is written as "None"; sortMarker reads it, and any other unknown text, back as None.
    const QString text = marker == SortMarker::Up     ? QStringLiteral("Up")
                         : marker == SortMarker::Down ? QStringLiteral("Down")
                                                      : QStringLiteral("None");
    settings->setValue(key(grid + QStringLiteral(".SortMarker")), text);
}

QString FormStorage::sortedField(const QString &grid) const
{
    return openSettings()->value(key(grid + QStringLiteral(".SortedField"))).toString();
}

SortMarker FormStorage::sortMarker(const QString &grid) const
{
    const QString text =
        openSettings()->value(key(grid + QStringLiteral(".SortMarker"))).toString();
    if (text == QLatin1String("Up"))
        return SortMarker::Up;
    if (text == QLatin1String("Down"))
        return SortMarker::Down;
    return SortMarker::None;
}

void FormStorage::saveColumns(const QString &grid, const QHeaderView &header,
                              const QStringList &fieldNames) const
{
    const auto settings = openSettings();
    // Only columns present both in the header and in fieldNames are kept, and a column with an
    // empty name is skipped, so it never gets a value.
    const int count = std::min<int>(header.count(), int(fieldNames.size()));
    for (int logical = 0; logical < count; ++logical) {
        if (fieldNames.at(logical).isEmpty())
            continue;
        const QString name = key(grid + QLatin1Char('.') + fieldNames.at(logical));
        int width = header.sectionSize(logical);
        if (header.isSectionHidden(logical)) {
            // A hidden column shows no width; the one it had stays for when it shows again.
            const std::optional<std::vector<int>> stored = numbers(settings->value(name), 2);
            width = stored ? (*stored)[1] : header.defaultSectionSize();
        }
        // Visual index then width: a column shown third and 120 wide is stored as "2,120".
        settings->setValue(name,
                           QStringLiteral("%1,%2").arg(header.visualIndex(logical)).arg(width));
    }
}

void FormStorage::restoreColumns(const QString &grid, QHeaderView &header,
                                 const QStringList &fieldNames) const
{
    const auto settings = openSettings();
    struct Stored {
        int logical;
        int position;
    };
    std::vector<Stored> order;
    const int count = std::min<int>(header.count(), int(fieldNames.size()));
    for (int logical = 0; logical < count; ++logical) {
        if (fieldNames.at(logical).isEmpty())
            continue;
        const std::optional<std::vector<int>> value =
            numbers(settings->value(key(grid + QLatin1Char('.') + fieldNames.at(logical))), 2);
        if (!value)
            continue;
        const int position = (*value)[0];
        const int width = (*value)[1];
        // A width outside 1 to 9999 is ignored while the position still counts; a position outside
        // the header's range drops the column from the reordering.
        if (width > 0 && width < 10000)
            header.resizeSection(logical, width);
        if (position >= 0 && position < header.count())
            order.push_back({logical, position});
    }
    // Placing the columns from the lowest stored position up leaves every one where it was
    // stored, whatever order the model's columns come in.
    std::stable_sort(order.begin(), order.end(),
                     [](const Stored &a, const Stored &b) { return a.position < b.position; });
    // The current visual index is read afresh because earlier moves shift the others: with columns
    // A, B, C and stored positions C 0, A 1, C moves from 2 to 0 giving C, A, B, and A then moves
    // from 1 to 1.
    for (const Stored &column : order)
        header.moveSection(header.visualIndex(column.logical), column.position);
}

QVariant FormStorage::value(const QString &name, const QVariant &fallback) const
{
    return openSettings()->value(key(name), fallback);
}

// Goes through openSettings(), so this write also passes through keepSettingsPrivate() first.
void FormStorage::setValue(const QString &name, const QVariant &value) const
{
    openSettings()->setValue(key(name), value);
}

} // namespace desk::common
