/*
 * Times the conversion of an already parsed JSON report into a DeviceStatus, always against the
 * same default-constructed previous status, so no pass depends on the one before.
 */
#include "robot/device_status.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// A report carrying every key the robot can send, as the service pushes it.
const char kInforme[] = R"({
  "mood": 4, "e": 0.61, "b": 0.42, "s": 0.33, "x": 0.24, "v": 0.5, "updated_at": 1700000200.25,
  "batt": 71, "chg": 1, "usb": true, "ancs": 1, "slp": 0, "next": 900, "wifi": 1, "wrssi": -58,
  "place": "Casa", "home": 1, "fw": "2.4.1", "ota": "2.5.0", "ota_run": 0, "ota_pct": 0,
  "dev": "moxel-00c0de", "name": "Luz", "owner": "Ana", "cfg": 1, "vol": 61, "bright": 62,
  "br_bo": 0, "sh_rgb": 2730978, "sh_op": 87, "eq_gr": -3, "eq_md": 4, "eq_ag": -5, "eq_gn": 6,
  "eq_pr": 2, "eq_bo": 0, "vt": -2, "nino": 0, "color": "rosa", "ram": 123456, "up": 3600,
  "pers": 3, "plant": "Lirio", "nudge": 1, "tono": 2, "wake_always": 0, "vec": 1, "pri": 1,
  "subs": 1, "gesto_shadow": 0
})";

void BM_fromJson_informeCompleto(benchmark::State &state)
{
    // Parsed once, outside the loop, to keep the cost of reading JSON text out of the figure.
    const QJsonObject informe = QJsonDocument::fromJson(kInforme).object();
    const DeviceStatus previo;
    // The count must change along with the keys in kInforme. Malformed text gives an empty object,
    // so it stops here with size 0.
    if (informe.size() != 50 || !DeviceStatus::fromJson(informe, previo).ok()) {
        state.SkipWithError("the report does not convert");
        return;
    }
    for (auto _ : state) {
        auto r = DeviceStatus::fromJson(informe, previo);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_fromJson_informeCompleto);

} // namespace

BENCHMARK_MAIN();
