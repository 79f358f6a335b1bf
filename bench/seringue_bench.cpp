// Each figure stands beside its baseline, measured in the same run:
//   - reading a typical field ("12,5" under French separators) against
//     std::from_chars on the text it normalises to;
//   - writing a result number against std::to_chars on the same value;
//   - one whole Calculer command, for scale.
// Run: build/bench/bench/seringue_bench --benchmark_repetitions=15
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string_view>

#include "calc/calculer.h"
#include "runtime/number_reading.h"
#include "runtime/number_text.h"

namespace {

using seringue::runtime::Separators;

constexpr Separators kFrench{U',', U'\u202F'};

void BM_from_chars_baseline(benchmark::State& state) {
  constexpr std::string_view text = "12.5";
  for (auto _ : state) {
    double value = 0.0;
    std::string_view input = text;
    benchmark::DoNotOptimize(input);
    std::from_chars(input.data(), input.data() + input.size(), value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_from_chars_baseline);

void BM_read_locale_number(benchmark::State& state) {
  constexpr std::string_view text = "12,5";
  for (auto _ : state) {
    std::string_view input = text;
    benchmark::DoNotOptimize(input);
    auto reading = seringue::runtime::read_locale_number(input, kFrench);
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_read_locale_number);

// Values a result message typically holds, and one that needs rounding.
constexpr std::array kValues{2.0, 40.0, 12.5, 0.1 + 0.2};

void BM_to_chars_baseline(benchmark::State& state) {
  const double value = kValues[static_cast<std::size_t>(state.range(0))];
  std::array<char, 40> buffer{};
  for (auto _ : state) {
    double input = value;
    benchmark::DoNotOptimize(input);
    auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), input);
    benchmark::DoNotOptimize(written);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_to_chars_baseline)->DenseRange(0, kValues.size() - 1);

void BM_sign_padded_text(benchmark::State& state) {
  const double value = kValues[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    double input = value;
    benchmark::DoNotOptimize(input);
    auto text = seringue::runtime::sign_padded_text(input);
    benchmark::DoNotOptimize(text.view().size());
  }
}
BENCHMARK(BM_sign_padded_text)->DenseRange(0, kValues.size() - 1);

void BM_calculer_worked_example(benchmark::State& state) {
  const seringue::calc::FieldTexts texts{"500", "10", "20", "50"};
  for (auto _ : state) {
    auto outcome = seringue::calc::calculer(texts, kFrench);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_calculer_worked_example);

}  // namespace
