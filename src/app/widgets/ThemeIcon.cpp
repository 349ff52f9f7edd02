#include "app/widgets/ThemeIcon.h"

QIcon ThemeIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    // The theme's lookup is kept: the second call finds it in Qt's cache.
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : style->standardIcon(fallback);
}
