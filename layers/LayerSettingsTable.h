#pragma once

// A layer's settings, declared once. Each row names the key the setting is
// stored under, the member it lives in, the value a new layer starts from,
// the value a state without the key loads (the two differ on purpose for some
// settings), how randomizeSettings sets it and the control bound to it. The
// table drives initSettings, randomizeSettings, saveState and loadState; a
// subclass's table starts as a copy of its base's and adds its own rows and
// its own random rules.
//
// Rows save and load in table order. What is not a plain value (point lists,
// ellipses, shared process-wide settings, palettes) stays the class's own
// code, placed between row ranges with saveRows / loadRows.
//
// An init value of juce::var() leaves the member as it is (a setting the
// constructor or another row decides); a load default of juce::var() keeps the
// current value when the key is missing. Numbers read from a state are
// untrusted: a float that is not finite loads as the default (or stays, with
// no default), and a row given a limit is clamped into it.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "image/SxRandomNumbers.h"

// How randomizeSettings sets one setting. Rules run in the order they were
// added; each uniform rule draws exactly one systemRandomFloat().
struct LayerSettingRandomRule
{
    enum class Kind
    {
        uniform, // offset + range * r (one draw)
        fixed    // offset (no draw)
    };
    const char* key = "";
    Kind kind = Kind::uniform;
    float offset = 0.0f;
    float range = 0.0f;
};

template <class Owner>
class LayerSettingsTable
{
public:
    using Member = std::variant<float Owner::*, int Owner::*, bool Owner::*, juce::String Owner::*>;

    struct Row
    {
        const char* key = "";
        Member member;
        // The value initSettings gives (before randomizeSettings runs).
        juce::var initValue;
        // The value a state without the key loads.
        juce::var loadDefault;
        // The name of the control bound to the setting, or empty.
        const char* control = "";
        // The range a loaded number is clamped into (limit).
        bool limited = false;
        double minimum = 0.0;
        double maximum = 0.0;
        // Stored as an int (bool members and int members) rather than a float.
        bool storedAsInt() const noexcept { return !std::holds_alternative<float Owner::*>(member); }
    };

    LayerSettingsTable() = default;

    // A subclass's table: the base's rows (the base's members reach the
    // subclass through the pointer-to-member conversion), none of its random
    // rules (a subclass's randomizeSettings runs the base's first).
    template <class Base>
    static LayerSettingsTable extending(const LayerSettingsTable<Base>& base)
    {
        LayerSettingsTable table;
        for (const auto& row : base.getRows())
            table.rows.push_back({row.key, convertMember<Base>(row.member), row.initValue, row.loadDefault,
                                  row.control, row.limited, row.minimum, row.maximum});
        return table;
    }

    // Adds a row for a member of Owner or of one of its bases; returns the
    // table for chaining.
    template <class T, class Class>
    LayerSettingsTable& add(const char* key, T Class::*member, juce::var initValue, juce::var loadDefault,
                            const char* control = "")
    {
        static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the owner or to a base of it");
        rows.push_back({key, Member(static_cast<T Owner::*>(member)), std::move(initValue), std::move(loadDefault),
                        control});
        return *this;
    }
    // Clamps what the row's key loads into minimum..maximum (a row added
    // before); returns the table for chaining.
    LayerSettingsTable& limit(const char* key, double minimum, double maximum)
    {
        for (auto& row : rows)
            if (juce::String(row.key) == key)
            {
                row.limited = true;
                row.minimum = minimum;
                row.maximum = maximum;
                return *this;
            }
        jassertfalse;
        return *this;
    }
    // Adds a random rule of this class's randomizeSettings (drawn in the
    // order added).
    LayerSettingsTable& randomUniform(const char* key, float offset, float range)
    {
        randomRules.push_back({key, LayerSettingRandomRule::Kind::uniform, offset, range});
        return *this;
    }
    LayerSettingsTable& randomFixed(const char* key, float value)
    {
        randomRules.push_back({key, LayerSettingRandomRule::Kind::fixed, value, 0.0f});
        return *this;
    }

    const std::vector<Row>& getRows() const noexcept { return rows; }
    const std::vector<LayerSettingRandomRule>& getRandomRules() const noexcept { return randomRules; }
    const Row* findRow(juce::StringRef key) const noexcept
    {
        for (const auto& row : rows)
            if (juce::String(row.key) == key)
                return &row;
        return nullptr;
    }
    const Row* findRowForControl(juce::StringRef controlName) const noexcept
    {
        if (controlName.isEmpty())
            return nullptr;
        for (const auto& row : rows)
            if (juce::String(row.control) == controlName)
                return &row;
        return nullptr;
    }

    // Every row takes its initSettings value; a row without one keeps its value.
    void initialise(Owner& owner) const
    {
        for (const auto& row : rows)
            if (!isVoid(row.initValue))
                assign(owner, row, row.initValue);
    }
    // This table's own random rules, in order.
    void randomize(Owner& owner) const
    {
        for (const auto& rule : randomRules)
        {
            const Row* row = findRow(rule.key);
            jassert(row != nullptr);
            const float value = rule.kind == LayerSettingRandomRule::Kind::uniform
                                    ? rule.offset + rule.range * systemRandomFloat()
                                    : rule.offset;
            if (row != nullptr)
                assign(owner, *row, juce::var(value));
        }
    }

    // Rows from firstKey up to and including lastKey (both rows of the
    // table), or every row.
    void saveRows(const Owner& owner, SxPropertySet& set) const { saveRange(owner, set, 0, rows.size()); }
    void saveRows(const Owner& owner, SxPropertySet& set, juce::StringRef firstKey, juce::StringRef lastKey) const
    {
        saveRange(owner, set, indexOf(firstKey), indexOf(lastKey) + 1);
    }
    void loadRows(Owner& owner, const SxPropertySet& set) const { loadRange(owner, set, 0, rows.size()); }
    void loadRows(Owner& owner, const SxPropertySet& set, juce::StringRef firstKey, juce::StringRef lastKey) const
    {
        loadRange(owner, set, indexOf(firstKey), indexOf(lastKey) + 1);
    }

    // The member's value as a var (float, int or bool as number, string).
    static juce::var read(const Owner& owner, const Row& row)
    {
        return std::visit([&owner](auto member) { return juce::var(owner.*member); }, row.member);
    }
    // Sets the member from a var; a number that is not finite leaves a float
    // member unchanged.
    static void assign(Owner& owner, const Row& row, const juce::var& value)
    {
        std::visit(
            [&owner, &value](auto member) {
                using T = std::remove_cv_t<std::remove_reference_t<decltype(owner.*member)>>;
                if constexpr (std::is_same_v<T, juce::String>)
                    owner.*member = value.toString();
                else if constexpr (std::is_same_v<T, bool>)
                    owner.*member = (int) value != 0;
                else if constexpr (std::is_same_v<T, int>)
                    owner.*member = (int) value;
                else
                {
                    const double v = (double) value;
                    if (std::isfinite(v))
                        owner.*member = (float) v;
                }
            },
            row.member);
    }

private:
    template <class Base>
    friend class LayerSettingsTable;

    static bool isVoid(const juce::var& value) noexcept { return value.isVoid() || value.isUndefined(); }

    template <class Base>
    static Member convertMember(const typename LayerSettingsTable<Base>::Member& member)
    {
        return std::visit([](auto baseMember) -> Member {
            using T = std::remove_reference_t<decltype(std::declval<Base&>().*baseMember)>;
            T Owner::*converted = baseMember;
            return Member(converted);
        }, member);
    }

    size_t indexOf(juce::StringRef key) const noexcept
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (juce::String(rows[i].key) == key)
                return i;
        jassertfalse;
        return rows.size();
    }

    void saveRange(const Owner& owner, SxPropertySet& set, size_t first, size_t end) const
    {
        for (size_t i = first; i < std::min(end, rows.size()); ++i)
        {
            const Row& row = rows[i];
            std::visit(
                [&](auto member) {
                    using T = std::remove_cv_t<std::remove_reference_t<decltype(owner.*member)>>;
                    if constexpr (std::is_same_v<T, juce::String>)
                        set.setStringValue(row.key, owner.*member);
                    else if constexpr (std::is_same_v<T, bool>)
                        set.setIntValue(row.key, owner.*member ? 1 : 0);
                    else if constexpr (std::is_same_v<T, int>)
                        set.setIntValue(row.key, owner.*member);
                    else
                        set.setFloatValue(row.key, owner.*member);
                },
                row.member);
        }
    }

    void loadRange(Owner& owner, const SxPropertySet& set, size_t first, size_t end) const
    {
        for (size_t i = first; i < std::min(end, rows.size()); ++i)
        {
            const Row& row = rows[i];
            const bool keepWhenMissing = isVoid(row.loadDefault);
            if (keepWhenMissing && !set.containsKey(row.key))
                continue;
            std::visit(
                [&](auto member) {
                    using T = std::remove_cv_t<std::remove_reference_t<decltype(owner.*member)>>;
                    if constexpr (std::is_same_v<T, juce::String>)
                        owner.*member = set.getValue(row.key, row.loadDefault.toString());
                    else if constexpr (std::is_same_v<T, bool>)
                        owner.*member = set.getIntValue(row.key, (int) row.loadDefault) != 0;
                    else if constexpr (std::is_same_v<T, int>)
                    {
                        int v = set.getIntValue(row.key, (int) row.loadDefault);
                        if (row.limited)
                            v = (int) std::clamp((double) v, row.minimum, row.maximum);
                        owner.*member = v;
                    }
                    else
                    {
                        // A stored value that is not a number loads as the
                        // default, or stays as it is without one.
                        double v = set.getDoubleValue(row.key, (double) row.loadDefault);
                        if (!std::isfinite(v))
                        {
                            if (keepWhenMissing)
                                return;
                            v = (double) row.loadDefault;
                        }
                        if (row.limited)
                            v = std::clamp(v, row.minimum, row.maximum);
                        owner.*member = (float) v;
                    }
                },
                row.member);
        }
    }

    std::vector<Row> rows;
    std::vector<LayerSettingRandomRule> randomRules;
};
