{{! Publishes every page of the site. !}}
{{Publish Template='Home'}}
{{Publish Template='About'}}
{{Publish Template='NewsItem' Item='1'}}
{{Publish Template='NewsItem' Item='2'}}
