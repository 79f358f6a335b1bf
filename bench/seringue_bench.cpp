// Each row of the core stands beside the library it wraps, measured in the
// same run, row names saying which is which:
//   - read/core and read/fast_float: a field's text under French separators,
//     read by the core and by fast_float directly (told the comma is the
//     decimal point), from a bare integer to the 15 digits a result shows;
//   - read_length/core and read_length/fast_float: the same over texts from
//     1 B to 10 MB, whose cost must grow with the length alone;
//   - write/core and write/fmt: a result number written by the core and by
//     {fmt} with the core's format;
//   - calculer/core and calculer/direct: the whole command on the worked
//     example, against four fast_float reads, the arithmetic and one
//     fmt::format_to of the same message.
// Run: taskset -c <two quiet cores> build/bench/bench/seringue_bench
//      --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <fmt/compile.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/calculer.h"
#include "runtime/number_reading.h"
#include "runtime/number_text.h"

namespace {

using seringue::runtime::Separators;

constexpr Separators kFrench{U',', U'\u202F'};
constexpr fast_float::parse_options kFrenchFastFloat{
    fast_float::chars_format::general, ','};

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

double fast_float_reading(std::string_view text) {
  double value = 0.0;
  fast_float::from_chars_advanced(text.data(), text.data() + text.size(), value,
                                  kFrenchFastFloat);
  return value;
}

// Field texts as nurses type them: a dose, a volume, a fraction with every
// digit a result shows.
constexpr std::string_view kInteger = "500";
constexpr std::string_view kDecimal = "12,5";
constexpr std::string_view kFifteenDigits = "3,14159265358979";

void read_core(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    auto reading = seringue::runtime::read_locale_number(opaque(text), kFrench);
    benchmark::DoNotOptimize(reading);
  }
}

void read_fast_float(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    double value = fast_float_reading(opaque(text));
    benchmark::DoNotOptimize(value);
  }
}

BENCHMARK_CAPTURE(read_core, integer_500, kInteger);
BENCHMARK_CAPTURE(read_fast_float, integer_500, kInteger);
BENCHMARK_CAPTURE(read_core, decimal_12_5, kDecimal);
BENCHMARK_CAPTURE(read_fast_float, decimal_12_5, kDecimal);
BENCHMARK_CAPTURE(read_core, fifteen_digits_3_14159265358979, kFifteenDigits);
BENCHMARK_CAPTURE(read_fast_float, fifteen_digits_3_14159265358979,
                  kFifteenDigits);

// "0,333…" of the given length in bytes ("3" for one byte): every digit is
// read, since a double needs all of them to be rounded exactly.
std::string third_of_length(std::size_t length) {
  if (length < 3) return std::string(length, '3');
  return "0," + std::string(length - 2, '3');
}

template <typename Read>
void read_length(benchmark::State& state, Read read) {
  const std::string text =
      third_of_length(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) read(opaque(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void read_length_core(benchmark::State& state) {
  read_length(state, [](std::string_view text) {
    auto reading = seringue::runtime::read_locale_number(text, kFrench);
    benchmark::DoNotOptimize(reading);
  });
}

void read_length_fast_float(benchmark::State& state) {
  read_length(state, [](std::string_view text) {
    double value = fast_float_reading(text);
    benchmark::DoNotOptimize(value);
  });
}

constexpr int kTenMegabytes = 10 << 20;
BENCHMARK(read_length_core)
    ->RangeMultiplier(16)
    ->Range(1, kTenMegabytes)
    ->Complexity(benchmark::oN);
BENCHMARK(read_length_fast_float)
    ->RangeMultiplier(16)
    ->Range(1, kTenMegabytes)
    ->Complexity(benchmark::oN);

// Values a result message typically holds, and one that needs rounding.
constexpr std::array kValues{2.0, 40.0, 12.5, 0.1 + 0.2};

void write_core(benchmark::State& state) {
  const double value = kValues[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    auto text = seringue::runtime::sign_padded_text(opaque(value));
    benchmark::DoNotOptimize(text.view().size());
  }
}
BENCHMARK(write_core)->DenseRange(0, kValues.size() - 1);

// The core's format for a number that is neither negative, infinite nor
// NaN, which is every value of kValues: a blank for the sign, 15 digits.
void write_fmt(benchmark::State& state) {
  const double value = kValues[static_cast<std::size_t>(state.range(0))];
  std::array<char, 32> buffer{};
  for (auto _ : state) {
    char* end =
        fmt::format_to(buffer.data(), FMT_COMPILE("{: .15G}"), opaque(value));
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(write_fmt)->DenseRange(0, kValues.size() - 1);

const seringue::calc::FieldTexts kWorkedExample{"500", "10", "20", "50"};

void calculer_core(benchmark::State& state) {
  for (auto _ : state) {
    const seringue::calc::FieldTexts texts{
        opaque(kWorkedExample.dose), opaque(kWorkedExample.ampoule_volume),
        opaque(kWorkedExample.hourly_dose),
        opaque(kWorkedExample.syringe_volume)};
    auto outcome = seringue::calc::calculer(texts, kFrench);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(calculer_core);

// The command with nothing but the libraries: no error is looked for, and
// the message is the core's for sound values, which the row checks it is.
std::string direct_message(const seringue::calc::FieldTexts& texts) {
  const double dose = fast_float_reading(texts.dose);
  const double ampoule_volume = fast_float_reading(texts.ampoule_volume);
  const double hourly_dose = fast_float_reading(texts.hourly_dose);
  const double syringe_volume = fast_float_reading(texts.syringe_volume);
  const double diluent_volume = syringe_volume - ampoule_volume;
  const double flow_rate =
      hourly_dose / dose * (ampoule_volume + diluent_volume);
  std::string message;
  fmt::format_to(std::back_inserter(message),
                 FMT_COMPILE("Calcul du débit en ml/h\r\n"
                             "Dose ampoule(s):{: .15G} mg\r\n"
                             "Diluer la ou les ampoules dans{: .15G} ml de "
                             "sérum Phy ou Glc\r\n"
                             "Débit = {: .15G}ml/h\r\n"
                             "Equivalent à:{: .15G} mg/h"),
                 dose, diluent_volume, flow_rate, hourly_dose);
  return message;
}

void calculer_direct(benchmark::State& state) {
  if (direct_message(kWorkedExample) !=
      seringue::calc::calculer(kWorkedExample, kFrench).result.message) {
    state.SkipWithError("the direct message is not the core's");
    return;
  }
  for (auto _ : state) {
    const seringue::calc::FieldTexts texts{
        opaque(kWorkedExample.dose), opaque(kWorkedExample.ampoule_volume),
        opaque(kWorkedExample.hourly_dose),
        opaque(kWorkedExample.syringe_volume)};
    auto message = direct_message(texts);
    benchmark::DoNotOptimize(message);
  }
}
BENCHMARK(calculer_direct);

}  // namespace
