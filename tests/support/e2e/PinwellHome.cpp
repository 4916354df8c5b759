/*
 * Reads and writes whole files for tests, reporting failure through the return value.
 */
#include "support/e2e/PinwellHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinwell::e2e {

// A file that cannot be opened looks the same as an empty one.
QByteArray PinwellHome::read(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool PinwellHome::write(const QString& file, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace pinwell::e2e
