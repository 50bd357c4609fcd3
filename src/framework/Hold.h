#pragma once

#include <utility>

// A state that code takes for a while, such as a list's change lock or a window's
// mode: it is held while any holder of it lives. Holds count, so a hold that ends
// inside another leaves the outer one in force (a hold taken round a modal sheet
// outlives an activation handled while the sheet is up), and no code ends another's
// hold by switching the state off.
// Main thread only; a holder never outlives the state it holds.
class Hold {
public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool held() const { return m_count > 0; }
    explicit operator bool() const { return held(); }

    // Holds from its construction until release() or its destruction, whichever
    // comes first.
    class Holder {
    public:
        explicit Holder(Hold& hold) : m_hold(&hold) { ++hold.m_count; }
        ~Holder() { release(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

        // Gives this holder's part back now; later calls do nothing.
        void release()
        {
            if (Hold* hold = std::exchange(m_hold, nullptr))
                --hold->m_count;
        }

    private:
        Hold* m_hold;
    };

private:
    int m_count = 0;
};
