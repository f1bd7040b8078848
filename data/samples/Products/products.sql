CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(100), Price DOUBLE, Description LONGTEXT);
INSERT INTO Products (Id, Name, Price, Description) VALUES (1, 'Teapot', 24.5, 'A white porcelain teapot for six cups.');
INSERT INTO Products (Id, Name, Price, Description) VALUES (2, 'Mug', 7.9, 'A large mug with a blue glaze.');
INSERT INTO Products (Id, Name, Price, Description) VALUES (3, 'Kettle', 39.0, 'A steel kettle that whistles when the water boils.');
INSERT INTO Products (Id, Name, Price, Description) VALUES (4, 'Tea towel', 4.5, 'A linen towel with a print of tea leaves.');
