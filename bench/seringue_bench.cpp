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

// Hide an input from the optimiser, so that no call is folded away.
// benchmark::DoNotOptimize(T&) is not used for this: its "+m,r" constraint is
// miscompiled by GCC 12, whose loops then read a stack slot the value was
// never stored to (a subnormal garbage double, a dangling string_view).
double opaque(double value) {
  asm volatile("" : "+x"(value));
  return value;
}

std::string_view opaque(std::string_view text) {
  const char* data = text.data();
  std::size_t size = text.size();
  asm volatile("" : "+r"(data), "+r"(size));
  return {data, size};
}

void BM_from_chars_baseline(benchmark::State& state) {
  constexpr std::string_view text = "12.5";
  for (auto _ : state) {
    double value = 0.0;
    const std::string_view input = opaque(text);
    std::from_chars(input.data(), input.data() + input.size(), value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_from_chars_baseline);

void BM_read_locale_number(benchmark::State& state) {
  constexpr std::string_view text = "12,5";
  for (auto _ : state) {
    auto reading = seringue::runtime::read_locale_number(opaque(text), kFrench);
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
    const double input = opaque(value);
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
    auto text = seringue::runtime::sign_padded_text(opaque(value));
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
