// A database of SQLite or PostgreSQL behind one interface. What each call throws is a HostError of
// EXIT_HOST_ERROR with the database's name in it, and never with a password.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// Values of one column for many rows, all columns with as many.
struct COLUMN {
    const char* pszName;
    std::variant<
        std::vector<std::int64_t>, std::vector<std::optional<std::int64_t>>,
        std::vector<std::optional<double>>, std::vector<std::string>>
        values;
};

class Database {
  public:
    /// Of a file's path, which is made if there is none, or of a URL such as
    /// postgresql://NAME:PASSWORD@HOST/DATABASE.
    explicit Database(const std::string& place);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static bool IsServer(const std::string& place);
    bool IsServer() const { return m_bServer; }
    /// As people may see it: a file's path, or a URL without name, password and options.
    const std::string& Name() const { return m_Name; }

    /// A statement without values.
    void Run(const std::string& statement);
    /// Adds the rows, in their order, by the database's quickest way. The columns' values are left
    /// in any state.
    void Insert(const char* pszTable, std::vector<COLUMN>& columns);

  private:
    friend class Query;
    struct CONNECTION;

    std::string m_Name;
    bool m_bServer;
    std::unique_ptr<CONNECTION> m_pConnection;
};

/// One statement. Its text never has a value from outside in it: these are bound, each to all
/// places of its name, which stands there as ":name".
class Query {
  public:
    Query(Database& database, const std::string& statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& With(const char* pszName, std::int64_t nValue);
    Query& With(const char* pszName, const std::string& value);

    // Where the next column of each row goes. An empty text and 0 stand for what is not there,
    // but in an optional.

    Query& Into(std::int64_t& nValue);
    Query& Into(bool& bValue);  ///< of a number
    Query& Into(double& value);
    Query& Into(std::string& value);
    Query& Into(std::optional<std::int64_t>& value);
    Query& Into(std::optional<double>& value);

    /// Gives whether there is one more row; its values are in place then.
    bool Next();
    /// For a statement without rows.
    void Run();

  private:
    struct STATE;
    std::unique_ptr<STATE> m_pState;
};

/// All or nothing of what is done while it lives; nothing unless it is committed.
class Transaction {
  public:
    enum KIND {
        READ,   ///< sees one state of the database
        WRITE,  ///< waits until no other one writes
    };
    Transaction(Database& database, KIND kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

  private:
    Database& m_Database;
    bool m_bOpen = true;
};
