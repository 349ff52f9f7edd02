#pragma once

#include <QIcon>
#include <QStyle>

// The desktop theme's icon `name`, or `style`'s `fallback` where the theme has none. The
// style's icon is read from its files as soon as it is asked for, so it is asked for only
// then.
QIcon ThemeIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style);
