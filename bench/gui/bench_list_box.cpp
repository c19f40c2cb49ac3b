#include <benchmark/benchmark.h>
#include <QApplication>
#include <string>
#include <vector>

#include "bench_size.h"
#include "model/list_rows.h"
#include "ui/list_box.h"

namespace mirvak {
namespace {

std::vector<std::string> VertexRows(int count) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(
            MakeListRow(RowKind::VertexRow, i / 40000, (i / 4) % 10000, i % 4, static_cast<float>(i) * 0.25f));
    return rows;
}

// Filling a list with 400,000 rows and selecting half of them, as the face
// refresher does with 100,000 faces selected.
void BM_ListBoxFill400k(benchmark::State& bs) {
    const int count = BenchCount(400000);
    const auto rows = VertexRows(count);
    ui::ListBox list;
    list.resize(300, 400);
    list.show();
    for (auto _ : bs) {
        auto copy = rows;
        list.SetRows(std::move(copy));
        for (int i = 0; i < count; i += 2) list.SetSelected(i, true);
        list.SetListIndex(1000);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListBoxFill400k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
