#include "app/report/ColumnWidths.h"

#include <algorithm>
#include <numeric>

namespace {

// Shares `spare` out in proportion to `weights` (whole pixels, none lost to rounding).
void ShareOut(QList<int> &widths, int spare, const QList<int> &weights)
{
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    if (spare <= 0 || total <= 0)
        return;
    int given = 0;
    for (qsizetype k = 0; k < widths.size(); ++k) {
        const int share = int(qint64(spare) * weights[k] / total);
        widths[k] += share;
        given += share;
    }
    // What rounding left over, a pixel each, to the columns that weigh most.
    for (qsizetype k = 0; given < spare; k = (k + 1) % widths.size()) {
        if (weights[k] == *std::max_element(weights.begin(), weights.end())) {
            widths[k] += 1;
            ++given;
        }
    }
}

} // namespace

QList<int> SharedColumnWidths(const QList<int> &content, int width, const QList<int> &wide)
{
    QList<int> widths = content;
    int spare = width - std::accumulate(content.begin(), content.end(), 0);
    if (spare <= 0 || content.isEmpty())
        return widths;

    int widestOther = 0;
    for (qsizetype k = 0; k < content.size(); ++k) {
        if (!wide.contains(int(k)))
            widestOther = std::max(widestOther, content[k]);
    }
    // First the wide columns up to the widest of the others, as far as the room goes.
    QList<int> lacking(content.size(), 0);
    for (const int k : wide) {
        if (k >= 0 && k < content.size())
            lacking[k] = std::max(0, widestOther - content[k]);
    }
    const int lack = std::accumulate(lacking.begin(), lacking.end(), 0);
    if (lack > 0) {
        const int given = std::min(spare, lack);
        ShareOut(widths, given, lacking);
        spare -= given;
    }
    // Then the rest, twice as much to each wide column as to another.
    QList<int> weights(content.size(), 1);
    for (const int k : wide) {
        if (k >= 0 && k < content.size())
            weights[k] = 2;
    }
    ShareOut(widths, spare, weights);
    return widths;
}
