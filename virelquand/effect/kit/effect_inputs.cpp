/*
 * Logs through WriteLog and returns a neutral value when a needed vector is null or a range is not
 * positive, so callers never read through null or take a modulo by zero.
 */
#include "virelquand/effect/kit/effect_inputs.h"

#include "common/core/log.h"
#include "platform/core/crt_rand.h"

namespace vq3 {

const char kEffectMissingVectorText[] = "エフェクトクラス：クラス生成：必要なベクトルに NULL が指定されました。\n";
const char kEffectBadRangeText[] = "エフェクトクラス：クラス生成：乱数の範囲が 0 以下です。\n";

D3DXVECTOR3 RequiredVector(const float* v) {
  if (!v) {
    WriteLog(0, 1, kEffectMissingVectorText);
    return D3DXVECTOR3(0, 0, 0);
  }
  return D3DXVECTOR3(v[0], v[1], v[2]);
}

int RandBelow(long long n) {
  if (n <= 0) {
    WriteLog(0, 1, kEffectBadRangeText);
    return 0;
  }
  return static_cast<int>(static_cast<long long>(vq::Rand()) % n);
}

}  // namespace vq3
