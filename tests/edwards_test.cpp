// Stage 1 on twisted Edwards curves, against the multiplier's definition and the affine
// addition law: with the table at Z = 1, as the scalar curves hold it, and projective, as the
// vector curves do.
#include "factor/curves/curves.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "factor/curves/ecm.hpp"
#include "factor/plans.hpp"
#include "number/montgomery.hpp"
#include "oracle.hpp"

namespace tricount::detail {
namespace {

// Primes p = 1 (mod 4) on both sides of 2^62, where the lazy residues stop. There -1 is a
// square, so with d not a square the affine addition law below has no exceptions.
std::vector<std::uint64_t> primes_1_mod_4() {
    std::vector<std::uint64_t> result;
    for (const std::uint64_t start :
         {std::uint64_t{1000000}, std::uint64_t{1} << 61U, std::uint64_t{1} << 63U,
          std::uint64_t{18446744073709551000ULL}}) {
        std::uint64_t p = start + 1;
        while (!oracle::is_prime_reference(p)) {
            p += 4;
        }
        result.push_back(p);
    }
    return result;
}
const std::vector<std::uint64_t> primes = primes_1_mod_4();

void expect_digits_spell_the_multiplier(const StagePlan& plan) {
    const std::span<const std::int16_t> digits = plan.digits;
    const std::uint32_t B1 = plan.b1;
    ASSERT_GT(digits.size(), 0U);
    EXPECT_GT(digits.back(), 0);
    std::size_t last_nonzero = 0;
    bool seen = false;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i];
        if (digit == 0) {
            continue;
        }
        EXPECT_TRUE(digit % 2 != 0 && digit >= -7 && digit <= 7) << "digit " << i;
        EXPECT_TRUE(!seen || i - last_nonzero >= 4) << "digits " << last_nonzero << ", " << i;
        last_nonzero = i;
        seen = true;
    }
    for (const std::uint64_t p : primes) {
        std::uint64_t value = 0;  // sum of d_i 2^i by Horner's rule from the top
        for (std::size_t i = digits.size(); i-- != 0;) {
            value = oracle::addmod(value, value, p);
            const int digit = digits[i];
            value = digit >= 0 ? oracle::addmod(value, static_cast<std::uint64_t>(digit), p)
                               : oracle::submod(value, static_cast<std::uint64_t>(-digit), p);
        }
        EXPECT_EQ(value, oracle::stage1_multiplier_mod(B1, p)) << "B1 = " << B1 << ", p = " << p;
    }
}

TEST(Edwards, WindowDigitsSpellTheStage1Multiplier) {
    expect_digits_spell_the_multiplier(ecm_plan(EcmReach::small));
    expect_digits_spell_the_multiplier(ecm_plan(EcmReach::large));
    expect_digits_spell_the_multiplier(ecm_lanes_plan);
}

struct Affine {
    std::uint64_t x;
    std::uint64_t y;
};

// -x^2 + y^2 = 1 + d x^2 y^2: (x1 y2 + y1 x2, y1 y2 + x1 x2) / (1 + t, 1 - t), t = d x1 x2 y1 y2.
Affine affine_sum(Affine a, Affine b, std::uint64_t d, std::uint64_t p) {
    const std::uint64_t t = oracle::mulmod(
        d, oracle::mulmod(oracle::mulmod(a.x, b.x, p), oracle::mulmod(a.y, b.y, p), p), p);
    const std::uint64_t x =
        oracle::addmod(oracle::mulmod(a.x, b.y, p), oracle::mulmod(a.y, b.x, p), p);
    const std::uint64_t y =
        oracle::addmod(oracle::mulmod(a.y, b.y, p), oracle::mulmod(a.x, b.x, p), p);
    return {oracle::mulmod(x, oracle::inverse_mod_prime(oracle::addmod(1, t, p), p), p),
            oracle::mulmod(y, oracle::inverse_mod_prime(oracle::submod(1, t, p), p), p)};
}

template <typename Arithmetic>
void expect_stage1_matches_double_and_add(const StagePlan& plan, std::uint64_t p,
                                          std::mt19937_64& random) {
    const Arithmetic mod(p);
    const EdwardsCurve<Arithmetic> curve(mod);
    using Table = typename EdwardsCurve<Arithmetic>::Table;
    using Point = ExtendedPoint<std::uint64_t>;
    // Each curve its own point and d, so that one reading another's shows.
    constexpr std::size_t width = 2;
    std::array<Affine, width> expected{};
    std::array<Table, width> affine_tables{};
    std::array<Table, width> projective_tables{};
    std::array<Point, width> affine_start{};
    std::array<Point, width> projective_start{};
    const auto top = static_cast<std::size_t>(plan.digits.back() / 2);
    for (std::size_t lane = 0; lane < width; ++lane) {
        // A random point, and the d that puts it on the curve, until d is not a square.
        Affine point{};
        std::uint64_t d = 0;
        do {
            point = {random() % p, random() % p};
            const std::uint64_t xx = oracle::mulmod(point.x, point.x, p);
            const std::uint64_t yy = oracle::mulmod(point.y, point.y, p);
            d = oracle::mulmod(oracle::submod(oracle::submod(yy, xx, p), 1, p),
                               oracle::inverse_mod_prime(oracle::mulmod(xx, yy, p), p), p);
        } while (oracle::powmod(d, (p - 1) / 2, p) != p - 1);

        expected[lane] = {0, 1};  // the neutral element
        const std::span<const std::uint64_t> k = plan.multiplier;
        for (std::size_t w = k.size(); w-- != 0;) {
            for (int bit = 63; bit >= 0; --bit) {
                expected[lane] = affine_sum(expected[lane], expected[lane], d, p);
                if (((k[w] >> static_cast<unsigned>(bit)) & 1U) != 0) {
                    expected[lane] = affine_sum(expected[lane], point, d, p);
                }
            }
        }

        const std::uint64_t x = mod.to_form(point.x);
        const std::uint64_t y = mod.to_form(point.y);
        const std::uint64_t two_d = mod.to_form(oracle::addmod(d, d, p));
        const std::array<Point, 4> odd = curve.odd_multiples({x, y, mod.one(), mod.mul(x, y)});
        // At Z = 1 by the oracle's inverses, as the scalar curves' setup brings them there by
        // its batch inversion; and as they are.
        std::array<Addend<std::uint64_t>, 4> affine{};
        std::array<Addend<std::uint64_t>, 4> projective{};
        for (std::size_t i = 0; i < odd.size(); ++i) {
            const std::uint64_t z_inverse =
                mod.to_form(oracle::inverse_mod_prime(mod.from_form(odd[i].z), p));
            const std::uint64_t ax = mod.mul(odd[i].x, z_inverse);
            const std::uint64_t ay = mod.mul(odd[i].y, z_inverse);
            affine[i] = {mod.sub(ay, ax), mod.add(ay, ax), mod.mul(two_d, mod.mul(ax, ay)), 0};
            projective[i] = {mod.sub(odd[i].y, odd[i].x), mod.add(odd[i].y, odd[i].x),
                             mod.mul(two_d, odd[i].t), mod.add(odd[i].z, odd[i].z)};
            if (i == top) {
                affine_start[lane] = {ax, ay, mod.one(), 0};
                projective_start[lane] = odd[i];
            }
        }
        affine_tables[lane] = curve.signed_table(affine);
        projective_tables[lane] = curve.signed_table(projective);
    }
    const std::array<Point, width> from_affine =
        curve.template multiply<true>(affine_tables, affine_start, plan.digits);
    const std::array<Point, width> from_projective =
        curve.template multiply<false>(projective_tables, projective_start, plan.digits);
    for (const auto& [result, table] :
         {std::pair{from_affine, "affine"}, std::pair{from_projective, "projective"}}) {
        for (std::size_t lane = 0; lane < width; ++lane) {
            const std::uint64_t z_inverse =
                oracle::inverse_mod_prime(mod.from_form(result[lane].z), p);
            EXPECT_EQ(oracle::mulmod(mod.from_form(result[lane].x), z_inverse, p), expected[lane].x)
                << p << ", curve " << lane << ", " << table << " table";
            EXPECT_EQ(oracle::mulmod(mod.from_form(result[lane].y), z_inverse, p), expected[lane].y)
                << p << ", curve " << lane << ", " << table << " table";
        }
    }
}

TEST(Edwards, Stage1MatchesTheAffineDoubleAndAdd) {
    std::mt19937_64 random(1729);
    for (const std::uint64_t p : primes) {
        for (int trial = 0; trial < 3; ++trial) {
            for (const StagePlan* plan :
                 {&ecm_plan(EcmReach::small), &ecm_plan(EcmReach::large), &ecm_lanes_plan}) {
                if (p < LazyMontgomery::lazy_limit) {
                    expect_stage1_matches_double_and_add<LazyMontgomery>(*plan, p, random);
                }
                expect_stage1_matches_double_and_add<Montgomery>(*plan, p, random);
            }
        }
    }
}

}  // namespace
}  // namespace tricount::detail
