#pragma once

#include <QString>
#include <QStringList>

namespace tarvolin {

// Every mount point the kernel lists, in its order, read without asking any mount (a call on a
// mount whose server is gone may never come back); none where the system keeps no such list.
QStringList mountPoints();

// The mount that holds path, told from the text alone: the longest of points that is path or a
// folder above it. Where points is empty, the drive ("C:/", "//server/share") on Windows, the
// root elsewhere.
QString mountHolding(const QString& path, const QStringList& points);

} // namespace tarvolin
