#pragma once

// Shows the busy cursor for a scope. The cursor comes back on every path out of the operation,
// or earlier through restore() so a result box is shown with the normal cursor.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void restore();

private:
    bool m_active = true;
};
